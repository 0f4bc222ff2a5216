// The square of an extended real from its fields, with integer arithmetic only: no x87
// instruction runs, so no flag is raised and none needs reading or putting back. It gives the
// bits the x87 gives when it multiplies in full precision, rounding to nearest.
#pragma once

#include <cstdint>
#include <optional>

#include "langsupport/extended_real.h"

namespace triliza {

// The square of a normal x whose square is normal too. Every other x (a zero, a denormal, an
// infinity, a NaN, an encoding the x87 rejects) and every square that would overflow or
// underflow is left to the x87: nullopt. x is read where the caller put it: a copy of it would
// go through the x87 first.
inline std::optional<long double> IntegerSquare(const long double& x) {
  const extended::Bits bits = extended::BitsOf(x);
  const int exponent = bits.biased_exponent();
  const std::uint64_t m = bits.significand;
  if (exponent == 0 || exponent == extended::kMaxBiasedExponent || (m >> 63) == 0)
    return std::nullopt;

  // m² in full, 128 bits from three products of 32-bit halves (the same code on i686).
  const std::uint64_t high_half = m >> 32;
  const std::uint64_t low_half = m & 0xFFFFFFFFu;
  const std::uint64_t cross = high_half * low_half;
  const std::uint64_t low_product = low_half * low_half;
  const std::uint64_t middle = (low_product >> 32) + (cross & 0xFFFFFFFFu) * 2;
  std::uint64_t high = high_half * high_half + (cross >> 32) * 2 + (middle >> 32);
  std::uint64_t low = (middle << 32) | (low_product & 0xFFFFFFFFu);

  // m lies in [2^63, 2^64), so m² in [2^126, 2^128): its top bit is bit 127 or bit 126. The
  // 64 bits from the top one on are the square's significand; below them, the rest. Which it is
  // and whether the rest rounds up are as good as random, so both are found without a branch.
  const auto top = static_cast<unsigned>(high >> 63);
  const unsigned shift = 1 - top;
  high = high << shift | (low >> 63) * shift;
  low <<= shift;
  const int square_exponent = 2 * exponent - extended::kExponentBias + static_cast<int>(top);
  // To nearest, ties to even. Rounding up never carries into a new binade: that needs m² within
  // 2^63 of 2^128, or within 2^62 of 2^127 below it, and no whole m comes that close.
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  high += static_cast<std::uint64_t>((low > kHalf) | ((low == kHalf) & (high & 1)));

  if (square_exponent <= 0 || square_exponent >= extended::kMaxBiasedExponent) return std::nullopt;
  return extended::FromBits({high, static_cast<std::uint16_t>(square_exponent)});
}

}  // namespace triliza
