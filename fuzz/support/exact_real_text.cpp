#include "fuzz/support/exact_real_text.h"

#include <cstdint>
#include <vector>

#include "fuzz/support/check.h"
#include "fuzz/support/decimal_natural.h"
#include "fuzz/support/extended_bits.h"

namespace triliza::fuzz {

namespace {

__extension__ using Wide = unsigned __int128;

constexpr int kDigits = 18;
constexpr int kScientificFrom = 36;
constexpr std::uint32_t kFivePower13 = 1220703125;
constexpr std::uint32_t kTwoPower29 = std::uint32_t{1} << 29;

// 18 significant digits and the power of ten of the first one.
struct Rounded {
  std::string digits;
  int exponent = 0;
};

// `digits` is the exact expansion without leading zeros; ties go to the even digit.
Rounded RoundToSignificant(const std::string& digits, int exponent) {
  Rounded rounded{digits.substr(0, kDigits), exponent};
  if (digits.size() <= kDigits) {
    rounded.digits.append(kDigits - digits.size(), '0');
    return rounded;
  }
  const char first_dropped = digits[kDigits];
  const bool rest_zero = digits.find_first_not_of('0', kDigits + 1) == std::string::npos;
  const bool odd = (rounded.digits.back() - '0') % 2 == 1;
  const bool up = first_dropped > '5' || (first_dropped == '5' && (!rest_zero || odd));
  if (!up) return rounded;
  for (auto digit = rounded.digits.rbegin(); digit != rounded.digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return rounded;
    }
    *digit = '0';
  }
  rounded.digits.front() = '1';
  ++rounded.exponent;
  return rounded;
}

Wide PowerOfTen(int power) {
  Wide value = 1;
  for (; power > 0; --power)
    value *= 10;
  return value;
}

std::string WideText(Wide value) {
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return text;
}

}  // namespace

std::string ExactRealText(Extended value) {
  const ExtendedBits bits = value.bits();
  Require(bits.biased_exponent() != kMaxBiasedExponent, "ExactRealText needs a finite value");
  const bool negative = bits.negative();
  const std::uint64_t significand = bits.significand;
  // value = significand * 2^shift
  const int shift = bits.biased_exponent() - kExponentBias - 63;

  const bool denormal_or_zero = bits.biased_exponent() == 0;
  bool whole = false;
  if (denormal_or_zero) {
    whole = significand == 0;
  } else if (shift >= 0) {
    whole = true;
  } else {
    whole = -shift < 64 && (significand & ((std::uint64_t{1} << -shift) - 1)) == 0;
  }
  const int decimals = whole ? 0 : 2;
  // Below 2^-14 (under 10^-4) the first digit lies at 10^-5 or lower, 10^-4 at most after the
  // 18-digit rounding, so nothing reaches the hundredths: the long expansion would change nothing.
  if (!denormal_or_zero && bits.biased_exponent() - kExponentBias < -14) {
    return negative ? "-0.00" : "0.00";
  }

  // The 18-digit form as a whole number `scaled` times 10^(exponent - 17).
  Wide scaled = 0;
  int exponent = 0;
  if (!denormal_or_zero) {
    DecimalNatural exact(significand);
    int point = 0;  // value = exact * 10^-point
    if (shift >= 0) {
      exact.MultiplyByPower(2, kTwoPower29, 29, shift);
    } else {
      exact.MultiplyByPower(5, kFivePower13, 13, -shift);
      point = -shift;
    }
    const std::string digits = exact.Digits();
    const Rounded rounded = RoundToSignificant(digits, static_cast<int>(digits.size()) - 1 - point);
    if (rounded.exponent >= kScientificFrom) {
      std::string text(1, negative ? '-' : ' ');
      text += rounded.digits[0];
      text += '.';
      text += rounded.digits.substr(1);
      text += rounded.exponent >= 0 ? "E+" : "E-";
      const std::string power = std::to_string(rounded.exponent);
      text.append(4 - power.size(), '0');
      return text + power;
    }
    scaled = std::stoull(rounded.digits);
    exponent = rounded.exponent;
  }

  // Rounded half away from zero to `decimals` places, as a whole number of hundredths or units.
  const int power = exponent - (kDigits - 1) + decimals;
  Wide units = 0;
  if (power >= 0) {
    units = scaled * PowerOfTen(power);
  } else if (-power <= kDigits) {
    const Wide divisor = PowerOfTen(-power);
    units = (scaled + divisor / 2) / divisor;
  }

  std::string text = negative ? "-" : "";
  if (decimals == 0) return text + WideText(units);
  const std::string hundredths = WideText(units % 100);
  return text + WideText(units / 100) + "." + (hundredths.size() == 1 ? "0" : "") + hundredths;
}

}  // namespace triliza::fuzz
