#include "langsupport/real_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace triliza {

namespace {

constexpr int kSignificantDigits = 18;
constexpr int kScientificFrom = 36;  // decimal exponent from which the scientific form is used

// The value rounded to 18 significant digits, ties to even: the digits and the power of ten of
// the first one. The C library's conversion is exact, so its rounding is the correct one.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits SignificantDigits(long double magnitude) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, magnitude);
  // "d.ddddddddddddddddde+XXXX"
  Digits result;
  result.digits.push_back(buffer[0]);
  const char* at = buffer + 2;
  while (*at != 'e')
    result.digits.push_back(*at++);
  result.exponent = static_cast<int>(std::strtol(at + 1, nullptr, 10));
  return result;
}

// Drops the digits from position `keep` on, rounding half away from zero on the decimal digits.
void RoundTo(Digits& value, int keep) {
  if (keep < 0) {
    value.digits.clear();
    return;
  }
  if (keep >= kSignificantDigits) return;
  const bool round_up = value.digits[static_cast<std::size_t>(keep)] >= '5';
  value.digits.resize(static_cast<std::size_t>(keep));
  if (!round_up) return;
  for (auto digit = value.digits.rbegin(); digit != value.digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return;
    }
    *digit = '0';
  }
  value.digits.assign(1, '1');  // the carry ran past the first digit
  ++value.exponent;
}

// The digit for the power of ten `power`, "0" outside the digits.
char DigitAt(const Digits& value, int power) {
  const int index = value.exponent - power;
  if (index < 0 || index >= static_cast<int>(value.digits.size())) return '0';
  return value.digits[static_cast<std::size_t>(index)];
}

std::string Scientific(bool negative, const Digits& value) {
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "%04d", std::abs(value.exponent));
  std::string text(1, negative ? '-' : ' ');
  text += value.digits[0];
  text += '.';
  text += std::string_view(value.digits).substr(1);
  text += 'E';
  text += value.exponent >= 0 ? '+' : '-';
  text += exponent;
  return text;
}

}  // namespace

std::string RealToText(long double value) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";

  const bool negative = std::signbit(value);
  const int decimals = value == std::trunc(value) ? 0 : 2;

  Digits digits;
  if (std::fpclassify(value) == FP_NORMAL) {
    digits = SignificantDigits(std::fabs(value));
    if (digits.exponent >= kScientificFrom) return Scientific(negative, digits);
    RoundTo(digits, decimals + digits.exponent + 1);
  }

  std::string text;
  if (negative) text += '-';
  if (digits.exponent < 0) {
    text += '0';
  } else {
    for (int power = digits.exponent; power >= 0; --power)
      text += DigitAt(digits, power);
  }
  if (decimals == 2) {
    text += '.';
    text += DigitAt(digits, -1);
    text += DigitAt(digits, -2);
  }
  return text;
}

}  // namespace triliza
