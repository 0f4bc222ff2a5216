// The real-to-text form where an inexact digit generator goes wrong: ties at the 18th digit, the
// ends of every binade, powers of ten, the ends of the range. Each value is held against the exact
// reference worked out with big decimal numbers, and the fast digit path against its exact
// fallback.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "builtins/x87_real.h"
#include "fuzz/support/exact_real_text.h"
#include "fuzz/support/extended_bits.h"
#include "langsupport/eighteen_digits.h"
#include "langsupport/real_text.h"

namespace triliza {
namespace {

using fuzz::ExactRealText;
using fuzz::ExtendedBits;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr int kBias = 16383;

// The encoding as given, integer bit included: also the ones arithmetic never produces.
long double Raw(std::uint16_t sign_exponent, std::uint64_t significand) {
  long double value = 0.0L;
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&value) + sizeof significand, &sign_exponent,
              sizeof sign_exponent);
  return value;
}

// The value and its neighbours one unit in the last place away.
void AddWithNeighbours(std::vector<long double>& values, long double value) {
  values.push_back(std::nextafter(value, -LDBL_MAX));
  values.push_back(value);
  values.push_back(std::nextafter(value, LDBL_MAX));
}

// Both signs of every value against the reference; the digit generator's two ways of settling a
// midpoint must agree as well.
void ExpectExact(const std::vector<long double>& values) {
  for (const long double magnitude : values) {
    for (const long double value : {magnitude, -magnitude}) {
      const Extended real = x87::FromLongDouble(value);
      const ExtendedBits bits = real.bits();
      ASSERT_EQ(RealToText(real), ExactRealText(real))
          << std::hex << bits.sign_exponent << ' ' << bits.significand;
    }
    const ExtendedBits bits = x87::BitsOf(magnitude);
    const int binary_exponent = bits.biased_exponent() - kBias - 63;
    if (bits.biased_exponent() - kBias < -14) continue;
    const EighteenDigits fast = RoundToEighteenDigits(bits.significand, binary_exponent);
    const EighteenDigits exact =
        RoundToEighteenDigits(bits.significand, binary_exponent, MidpointCheck::Always);
    ASSERT_EQ(fast.digits, exact.digits)
        << std::hex << bits.sign_exponent << ' ' << bits.significand;
    ASSERT_EQ(fast.exponent, exact.exponent);
  }
}

TEST(RealToTextHardCases, TiesAtTheEighteenthDigitGoToTheEvenDigit) {
  const struct {
    long double value;
    std::string text;
  } cases[] = {
      // Fractions: the 19th digit is an exact 5, and the two decimals show the 18th.
      {1e15L + 0.125L, "1000000000000000.12"},
      {1e15L + 0.375L, "1000000000000000.38"},
      {-1e15L - 0.625L, "-1000000000000000.62"},
      // Whole numbers scaled down by a power of ten to 18 digits.
      {10000000000000000050.0L, "10000000000000000000"},
      {10000000000000000150.0L, "10000000000000000200"},
      {1000000000000000025.0L, "1000000000000000020"},
  };
  std::vector<long double> values;
  for (const auto& c : cases) {
    EXPECT_EQ(RealToText(x87::FromLongDouble(c.value)), c.text) << c.text;
    AddWithNeighbours(values, c.value);
  }
  // Each odd multiple of 2^-(k + 1) above 10^(17 - k) is a tie once scaled by 10^k, and exact in
  // 64 bits; a few of every size.
  long double start = 1e17L;
  for (int k = 0; k <= 17; ++k, start /= 10) {
    const long double step = std::ldexp(1.0L, -(k + 1));
    for (int odd = 1; odd < 40; odd += 2)
      values.push_back(start + odd * step);
  }
  // Whole numbers with 18 digits n, then 5 or 50: (2n + 1) 5^j 2^(j - 1), exact for j = 1, 2.
  for (std::uint64_t n = 100000000000000000; n < 100000000000000020; ++n) {
    values.push_back(static_cast<long double>(n * 10 + 5));
    values.push_back(static_cast<long double>(n * 100 + 50));
  }
  ExpectExact(values);
}

// Every exponent where the text has a fixed form, and a spread of those above it: the reference
// takes long over the largest values.
bool Walked(int decimal_exponent) {
  return decimal_exponent <= 60 || decimal_exponent % 97 == 0 || decimal_exponent >= 4920;
}

TEST(RealToTextHardCases, PowersOfTenAndTheEndsOfBinades) {
  std::vector<long double> values;
  // The nearest extended real to 10^n (exact up to 10^27) and its neighbours.
  for (int n = -5; n <= 4932; ++n) {
    if (!Walked(n)) continue;
    const std::string text = "1e" + std::to_string(n);
    AddWithNeighbours(values, std::strtold(text.c_str(), nullptr));
  }
  // The first and last value of a binade, from 2^-14 where digits start to show: the guess of the
  // first digit's power of ten is at its least sure there. Over all of them, the digits come out
  // as 18 with the first not zero, which a wrong guess would break.
  for (int exponent = -14; exponent <= 16383; ++exponent) {
    for (const std::uint64_t significand : {kIntegerBit, ~std::uint64_t{0}}) {
      const EighteenDigits digits = RoundToEighteenDigits(significand, exponent - 63);
      ASSERT_GE(digits.digits, 100000000000000000u) << exponent;
      ASSERT_LT(digits.digits, 1000000000000000000u) << exponent;
      if (Walked(exponent * 3 / 10))
        values.push_back(Raw(static_cast<std::uint16_t>(exponent + kBias), significand));
    }
  }
  ExpectExact(values);
}

TEST(RealToTextHardCases, TheEndsOfTheRangeAndRawEncodings) {
  const struct {
    long double value;
    std::string text;
  } cases[] = {
      {LDBL_MAX, " 1.18973149535723177E+4932"},
      {-LDBL_MAX, "-1.18973149535723177E+4932"},
      {LDBL_MIN, "0.00"},
      {LDBL_TRUE_MIN, "0.00"},
      {-LDBL_TRUE_MIN, "-0.00"},
      {Raw(0, kIntegerBit - 1), "0.00"},  // the largest denormal
      // The smallest value that shows a digit, and the largest that does not.
      {0.005L, "0.01"},
      {std::nextafter(0.005L, 0.0L), "0.01"},  // its 18 digits are 0.005000...
      {0.00499999999999999999L, "0.00"},
      {std::ldexp(1.0L, -14), "0.00"},
      {std::nextafter(1.0L, 0.0L), "1.00"},  // 1 - 2^-64: 18 nines, then a digit that rounds up
      // A pseudo-denormal is read with the smallest normal exponent; an unnormal, a
      // pseudo-infinity and a pseudo-NaN are invalid operands, so NaNs.
      {Raw(0, kIntegerBit), "0.00"},
      {Raw(0x8000, kIntegerBit | 1), "-0.00"},
      {Raw(kBias, kIntegerBit >> 1), "Nan"},
      {Raw(0x7FFF, 0), "Nan"},
      {Raw(0x7FFF, 1), "Nan"},
      {Raw(0x7FFF, kIntegerBit), "+Inf"},
      {Raw(0xFFFF, kIntegerBit), "-Inf"},
      {Raw(0x7FFF, kIntegerBit | 1), "Nan"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(x87::FromLongDouble(c.value)), c.text) << c.text;
  ExpectExact({LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, 0.005L, std::ldexp(1.0L, -14),
               std::nextafter(std::ldexp(1.0L, -14), 1.0L), std::nextafter(1.0L, 0.0L),
               std::nextafter(1e36L, 0.0L), 1e36L});
}

}  // namespace
}  // namespace triliza
