// Extended reals from raw bytes, limited to the encodings that arithmetic can produce.
#pragma once

#include <cstdint>

#include "langsupport/extended_real.h"

namespace triliza::fuzz {

using ExtendedBits = extended::Bits;
using extended::BitsOf;
using extended::kExponentBias;
using extended::kMaxBiasedExponent;

// Sets the integer bit as the exponent asks: the processor never produces unnormals or
// pseudo-denormals, and refuses them as operands.
inline long double ExtendedFromBits(ExtendedBits bits) {
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  if (bits.biased_exponent() == 0) {
    bits.significand &= ~kIntegerBit;
  } else {
    bits.significand |= kIntegerBit;
  }
  return extended::FromBits(bits);
}

}  // namespace triliza::fuzz
