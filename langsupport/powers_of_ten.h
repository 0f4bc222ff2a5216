// Powers of ten across the whole extended range as 128-bit mantissas, for the conversions
// between extended reals and decimal text in both directions. Integer arithmetic only, built at
// compile time, so every build has the same tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "langsupport/wide_unsigned.h"

namespace triliza {

// 5^27 is the largest power of five below 2^63, so every power of ten up to 10^27 is exact as
// 5^n shifted left by n.
inline constexpr int kExactPowerStep = 27;

inline constexpr std::array<std::uint64_t, kExactPowerStep + 1> kPowersOfFive = [] {
  std::array<std::uint64_t, kExactPowerStep + 1> powers{};
  powers[0] = 1;
  for (std::size_t n = 1; n < powers.size(); ++n)
    powers[n] = powers[n - 1] * 5;
  return powers;
}();

// mantissa * 2^-shift, the mantissa in [2^127, 2^128).
struct WidePower {
  wide::U128 mantissa;
  int shift = 0;
};

// The top 128 bits of a * b, both in [2^127, 2^128), and how far they were shifted down.
constexpr WidePower MultiplyNormalized(const WidePower& a, const WidePower& b) {
  const wide::U128 low_low = wide::MultiplyWide(a.mantissa.low, b.mantissa.low);
  const wide::U128 low_high = wide::MultiplyWide(a.mantissa.low, b.mantissa.high);
  const wide::U128 high_low = wide::MultiplyWide(a.mantissa.high, b.mantissa.low);
  const wide::U128 high_high = wide::MultiplyWide(a.mantissa.high, b.mantissa.high);
  // Words 1 to 3 of the 256-bit product; word 0 only ever carries into word 1 through its top.
  std::uint64_t word1 = low_low.high;
  std::uint64_t carry2 = 0;
  wide::AddCarrying(word1, low_high.low, carry2);
  wide::AddCarrying(word1, high_low.low, carry2);
  std::uint64_t word2 = high_high.low;
  std::uint64_t carry3 = 0;
  wide::AddCarrying(word2, low_high.high, carry3);
  wide::AddCarrying(word2, high_low.high, carry3);
  wide::AddCarrying(word2, carry2, carry3);
  const std::uint64_t word3 = high_high.high + carry3;
  const int shift = a.shift + b.shift - 128;
  if ((word3 >> 63) != 0) return {{word3, word2}, shift};
  return {{(word3 << 1) | (word2 >> 63), (word2 << 1) | (word1 >> 63)}, shift + 1};
}

// The range PowerOfTen covers: every power that scales a decimal of up to 38 digits into or
// out of the extended range, denormals included, or an extended real into 18 digits.
inline constexpr int kLowestPowerOfTen = -4995;
inline constexpr int kHighestPowerOfTen = 4995;

// 10^k for kLowestPowerOfTen <= k <= kHighestPowerOfTen: never above the exact value, and below
// it by less than 2^-118 of it (exact for 0 <= k <= 27).
WidePower PowerOfTen(int k);

}  // namespace triliza
