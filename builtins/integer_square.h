// The square of an extended real from its fields, the commonest whole power, in the fewest
// integer steps: no flag is raised, so none needs checking. It gives the bits of Multiply (and of
// the x87 multiplying in full precision, rounding to nearest).
#pragma once

#include <cstdint>
#include <optional>

#include "langsupport/extended.h"
#include "langsupport/wide_unsigned.h"

namespace triliza {

// The square of a normal x whose square is normal too. Every other x (a zero, a denormal, an
// infinity, a NaN, an encoding the arithmetic refuses) and every square that would overflow or
// underflow is left to the general power: nullopt.
inline std::optional<Extended> IntegerSquare(Extended x) {
  const int exponent = x.biased_exponent();
  const std::uint64_t m = x.significand();
  if (exponent == 0 || exponent == extended::kMaxBiasedExponent || (m >> 63) == 0)
    return std::nullopt;

  const wide::U128 square = wide::MultiplyWide(m, m);
  std::uint64_t high = square.high;
  std::uint64_t low = square.low;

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
  return Extended::FromFields(static_cast<std::uint16_t>(square_exponent), high);
}

}  // namespace triliza
