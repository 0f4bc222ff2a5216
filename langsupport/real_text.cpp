#include "langsupport/real_text.h"

#include <cstdint>

#include "langsupport/eighteen_digits.h"

namespace triliza {

namespace {

constexpr int kSignificantDigits = 18;
constexpr int kScientificFrom = 36;  // decimal exponent from which the scientific form is used
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1'000,
                                          10'000,
                                          100'000,
                                          1'000'000,
                                          10'000'000,
                                          100'000'000,
                                          1'000'000'000,
                                          10'000'000'000,
                                          100'000'000'000,
                                          1'000'000'000'000,
                                          10'000'000'000'000,
                                          100'000'000'000'000,
                                          1'000'000'000'000'000,
                                          10'000'000'000'000'000,
                                          100'000'000'000'000'000,
                                          1'000'000'000'000'000'000};

// `count` decimal digits of `value`, leading zeros included, from `out` on.
void WriteDigits(std::uint64_t value, int count, char* out) {
  for (int at = count - 1; at >= 0; --at) {
    out[at] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// The digit string S of the text's rules: `count` digits (none for a value that shows as zero),
// the first for the power of ten `exponent`.
struct DigitString {
  char digits[kSignificantDigits] = {};
  int count = 0;
  int exponent = 0;

  // The digit for the power of ten `power`, "0" outside the digits.
  char At(int power) const {
    const int index = exponent - power;
    return index >= 0 && index < count ? digits[index] : '0';
  }
};

// Keeps the digits down to the power of ten -decimals, rounding half away from zero on the
// 18-digit decimal form.
DigitString RoundToDecimals(const EighteenDigits& value, int decimals) {
  DigitString rounded;
  rounded.exponent = value.exponent;
  const int keep = decimals + value.exponent + 1;
  if (keep < 0) return rounded;
  if (keep >= kSignificantDigits) {
    rounded.count = kSignificantDigits;
    WriteDigits(value.digits, kSignificantDigits, rounded.digits);
    return rounded;
  }
  const std::uint64_t dropped = kPowersOfTen[kSignificantDigits - keep];
  std::uint64_t kept = value.digits / dropped;
  if (value.digits % dropped >= dropped / 2) ++kept;  // the first dropped digit is 5 or more
  if (kept == kPowersOfTen[keep]) {
    // The carry ran past the first digit.
    kept = 1;
    rounded.count = 1;
    ++rounded.exponent;
  } else {
    rounded.count = keep;
  }
  WriteDigits(kept, rounded.count, rounded.digits);
  return rounded;
}

std::string Scientific(bool negative, const EighteenDigits& value) {
  char text[kSignificantDigits + 8];
  char* at = text;
  *at++ = negative ? '-' : ' ';
  WriteDigits(value.digits, kSignificantDigits, at + 1);
  at[0] = at[1];
  at[1] = '.';
  at += kSignificantDigits + 1;
  *at++ = 'E';
  *at++ = '+';  // only whole numbers of 10^36 and more take this form
  WriteDigits(static_cast<std::uint64_t>(value.exponent), 4, at);
  at += 4;
  return {text, at};
}

std::string Fixed(bool negative, const DigitString& value, int decimals) {
  // A sign, up to 36 digits before the point, the point and two decimals.
  char text[1 + kScientificFrom + 3];
  char* at = text;
  if (negative) *at++ = '-';
  if (value.exponent < 0) {
    *at++ = '0';
  } else {
    for (int power = value.exponent; power >= 0; --power)
      *at++ = value.At(power);
  }
  if (decimals == 2) {
    *at++ = '.';
    *at++ = value.At(-1);
    *at++ = value.At(-2);
  }
  return {text, at};
}

}  // namespace

std::string RealToText(Extended value) {
  const bool negative = value.negative();
  const int biased = value.biased_exponent();
  const std::uint64_t significand = value.significand();
  // An encoding with the integer bit clear and a non-zero exponent (an unnormal, a pseudo-infinity
  // or a pseudo-NaN) is an invalid operand to the processor: it counts as a NaN.
  const bool integer_bit = (significand & kIntegerBit) != 0;
  if (biased != 0 && !integer_bit) return "Nan";
  if (biased == extended::kMaxBiasedExponent) {
    if ((significand & ~kIntegerBit) != 0) return "Nan";
    return negative ? "-Inf" : "+Inf";
  }
  if (biased == 0 && significand == 0) return negative ? "-0" : "0";

  // value = significand * 2^binary_exponent. Denormals, and pseudo-denormals (integer bit set),
  // which the processor reads with the smallest normal exponent, are far too small to show a
  // digit, and so is every value below 2^-14: its first digit lies at 10^-5 or lower, and stays
  // there after the 18-digit rounding.
  if (biased - extended::kExponentBias < -14) return negative ? "-0.00" : "0.00";
  const int binary_exponent = biased - extended::kExponentBias - 63;

  // A whole number has no fraction bits set; below 1 no value is whole.
  const bool whole =
      binary_exponent >= 0 ||
      (binary_exponent > -64 && (significand & ((std::uint64_t{1} << -binary_exponent) - 1)) == 0);
  const int decimals = whole ? 0 : 2;

  const EighteenDigits digits = RoundToEighteenDigits(significand, binary_exponent);
  if (digits.exponent >= kScientificFrom) return Scientific(negative, digits);
  return Fixed(negative, RoundToDecimals(digits, decimals), decimals);
}

}  // namespace triliza
