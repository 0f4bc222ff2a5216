// Extended reals from raw bytes, limited to the encodings that arithmetic can produce.
#pragma once

#include <cstdint>

#include "langsupport/extended.h"

namespace triliza::fuzz {

using ExtendedBits = extended::Bits;
using extended::kExponentBias;
using extended::kMaxBiasedExponent;

// Sets the integer bit as the exponent asks: arithmetic never produces unnormals or
// pseudo-denormals, and refuses them as operands.
inline Extended ExtendedFromBits(ExtendedBits bits) {
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  if (bits.biased_exponent() == 0) {
    bits.significand &= ~kIntegerBit;
  } else {
    bits.significand |= kIntegerBit;
  }
  return Extended(bits);
}

}  // namespace triliza::fuzz
