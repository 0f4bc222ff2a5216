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

// The range PowerOfTen covers: every power that scales a decimal of up to 38 digits into or
// out of the extended range, denormals included, or an extended real into 18 digits.
inline constexpr int kLowestPowerOfTen = -4995;
inline constexpr int kHighestPowerOfTen = 4995;

// 10^k for kLowestPowerOfTen <= k <= kHighestPowerOfTen: never above the exact value, and below
// it by less than 2^-118 of it (exact for 0 <= k <= 27).
WidePower PowerOfTen(int k);

}  // namespace triliza
