#include "langsupport/eighteen_digits.h"

#include <cstddef>

#include "langsupport/big_natural.h"
#include "langsupport/powers_of_ten.h"
#include "langsupport/wide_unsigned.h"

namespace triliza {

namespace {

using wide::MultiplyWide;
using wide::U128;
using wide::U192;

constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000;

// floor(n log10(2)) for n from -33 to 16383. The constant, log10(2) * 2^32 rounded down, is low
// by under 6.4e-11, so n times it is low by under 1.1e-6; in that range n log10(2) never comes
// closer than 4e-5 above a whole number (n = 15437 comes closest), so the floor is always right.
constexpr int FloorLog10OfPowerOfTwo(int n) {
  return static_cast<int>((static_cast<std::int64_t>(n) * 1'292'913'986) >> 32);
}

// ---- the value scaled to 18 digits before the point ----

// floor(value * 10^k) and whether rounding to nearest, ties to even, takes it one up.
struct Scaled {
  std::uint64_t whole = 0;
  bool round_up = false;
};

// k from 0 to 27: value * 5^k fits 128 bits exactly, and a shift right by at least 3 (the result
// lies below 2^61) leaves the whole part and the exact remainder.
Scaled ScaleUp(std::uint64_t significand, int binary_exponent, int k) {
  const U128 product = MultiplyWide(significand, kPowersOfFive[static_cast<std::size_t>(k)]);
  const int shift = -(binary_exponent + k);
  Scaled scaled;
  std::uint64_t remainder_high = 0;
  std::uint64_t remainder_low = 0;
  std::uint64_t half_high = 0;
  std::uint64_t half_low = 0;
  if (shift < 64) {
    scaled.whole = (product.low >> shift) | (product.high << (64 - shift));
    remainder_low = product.low & ((std::uint64_t{1} << shift) - 1);
    half_low = std::uint64_t{1} << (shift - 1);
  } else {
    scaled.whole = product.high >> (shift - 64);
    remainder_high = product.high & ((std::uint64_t{1} << (shift - 64)) - 1);
    remainder_low = product.low;
    if (shift == 64) {
      half_low = std::uint64_t{1} << 63;
    } else {
      half_high = std::uint64_t{1} << (shift - 65);
    }
  }
  const bool above = remainder_high != half_high ? remainder_high > half_high
                                                 : remainder_low > half_low;
  const bool tie = remainder_high == half_high && remainder_low == half_low;
  scaled.round_up = above || (tie && (scaled.whole & 1) != 0);
  return scaled;
}

// Whether value * 10^-k_down lies above whole + 1/2 (1), on it (0) or below it (-1), exactly:
// significand * 2^(e + 1) against (2 whole + 1) * 5^k * 2^k.
int CompareWithMidpoint(std::uint64_t significand, int binary_exponent, int k_down,
                        std::uint64_t whole) {
  BigNatural value(significand);
  BigNatural midpoint(2 * whole + 1);
  midpoint.MultiplyByPowerOfFive(k_down);
  const int twos = binary_exponent + 1 - k_down;
  if (twos >= 0) {
    value.ShiftLeft(twos);
  } else {
    midpoint.ShiftLeft(-twos);
  }
  return Compare(value, midpoint);
}

// k_down from 1 up: value * 10^-k_down from the 128-bit reciprocal, whose error (under 2^-118
// relative, so under 2^-57 for a result below 2^61) can only matter within 2^-54 of a midpoint;
// there the exact comparison decides.
Scaled ScaleDown(std::uint64_t significand, int binary_exponent, int k_down, MidpointCheck check) {
  const WidePower factor = PowerOfTen(-k_down);
  // value * 10^-k_down ~= significand * factor * 2^-shift
  const int shift = factor.shift - binary_exponent;
  const U192 product = MultiplyWide(factor.mantissa, significand);
  Scaled scaled;
  scaled.whole = wide::BitsFrom(product, shift);
  const std::uint64_t fraction = wide::BitsFrom(product, shift - 64);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  constexpr std::uint64_t kDoubt = std::uint64_t{1} << 10;  // 2^-54 in units of the fraction
  const std::uint64_t distance = fraction > kHalf ? fraction - kHalf : kHalf - fraction;
  if (check == MidpointCheck::WhenNeeded && distance > kDoubt) {
    scaled.round_up = fraction > kHalf;
    return scaled;
  }
  const int side = CompareWithMidpoint(significand, binary_exponent, k_down, scaled.whole);
  scaled.round_up = side > 0 || (side == 0 && (scaled.whole & 1) != 0);
  return scaled;
}

}  // namespace

EighteenDigits RoundToEighteenDigits(std::uint64_t significand, int binary_exponent,
                                     MidpointCheck check) {
  // The value lies in [2^(e + 63), 2^(e + 64)), so its first digit is at 10^guess or one above.
  int exponent = FloorLog10OfPowerOfTwo(binary_exponent + 63);
  for (;;) {
    const int k = 17 - exponent;
    const Scaled scaled = k >= 0 ? ScaleUp(significand, binary_exponent, k)
                                 : ScaleDown(significand, binary_exponent, -k, check);
    if (scaled.whole >= kTenTo18) {
      ++exponent;  // the guess was one too low: 19 digits before the point
      continue;
    }
    const std::uint64_t digits = scaled.whole + (scaled.round_up ? 1 : 0);
    if (digits == kTenTo18) return {kTenTo17, exponent + 1};  // 99...9.5 and up
    return {digits, exponent};
  }
}

}  // namespace triliza
