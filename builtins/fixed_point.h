// The fixed-point steps that the logarithm and the power of two share: the bits kept of a wide
// product, and a sum whose sign is known only as data. Numbers are 128-bit words in units of a
// power of two chosen by each caller; a signed one is the word's two's complement.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "langsupport/wide_unsigned.h"

namespace triliza::fixed {

// The 128 bits of `value` from bit `from` up (from >= 0); bits above the top count as zero.
constexpr wide::U128 BitsFrom(const wide::U192& value, int from) {
  return {wide::BitsFrom(value, from + 64), wide::BitsFrom(value, from)};
}

// The 128 bits of a * b from bit `from` up: a 128-bit number times a 64-bit one, rescaled.
constexpr wide::U128 ProductBits(wide::U128 a, std::uint64_t b, int from) {
  return BitsFrom(wide::MultiplyWide(a, b), from);
}

// (a * b) >> 128.
constexpr wide::U128 ProductTop(wide::U128 a, wide::U128 b) {
  const wide::U256 product = wide::MultiplyWide(a, b);
  return {product[3], product[2]};
}

constexpr wide::U128 Negated(wide::U128 value) {
  return wide::Subtract({}, value);
}

// c + p or c - p: in a series with a signed variable, the sign of each term is the variable's.
constexpr wide::U128 AddSigned(wide::U128 c, wide::U128 p, bool subtract) {
  return subtract ? wide::Subtract(c, p) : wide::Add(c, p);
}

// c[0] + v c[1] + v^2 c[2] + ... for v = magnitude * 2^-72 with its sign, |v| < 2^-8, and
// coefficients in 64 bits (in units of the caller's choice) whose every partial sum below stays
// positive: the tail of a series, whose terms need fewer bits than the head's. Summed in pairs,
// c[2i] + v c[2i+1], then pairs of those with v^2, then with v^4 (Estrin's scheme), so that the
// products overlap instead of waiting for each other in turn.
template <std::size_t kCount>
constexpr std::uint64_t SeriesTail(const std::array<std::uint64_t, kCount>& c,
                                   std::uint64_t magnitude, bool negative) {
  std::array<std::uint64_t, (kCount + 1) / 2> sums{};
  for (std::size_t k = 0; k < kCount; k += 2) {
    if (k + 1 == kCount) {
      sums[k / 2] = c[k];
      break;
    }
    const std::uint64_t product = wide::MultiplyWide(magnitude, c[k + 1]).high >> 8;
    sums[k / 2] = negative ? c[k] - product : c[k] + product;
  }
  std::uint64_t power = wide::MultiplyWide(magnitude, magnitude).high >> 16;  // v^2 in 2^-64
  for (std::size_t count = sums.size(); count > 1; count = (count + 1) / 2) {
    for (std::size_t k = 0; 2 * k < count; ++k) {
      sums[k] = 2 * k + 1 < count ? sums[2 * k] + wide::MultiplyWide(power, sums[2 * k + 1]).high
                                  : sums[2 * k];
    }
    power = wide::MultiplyWide(power, power).high;
  }
  return sums[0];
}

constexpr bool IsNegative(wide::U128 value) {
  return (value.high >> 63) != 0;
}

}  // namespace triliza::fixed
