// Extended reals from raw bytes, limited to the encodings that arithmetic can produce.
#pragma once

#include <cstdint>
#include <cstring>

#include "langsupport/extended_real.h"

namespace triliza::fuzz {

// The 80-bit layout: a 64-bit significand with an explicit integer bit, then the sign and a
// 15-bit biased exponent.
struct ExtendedBits {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;

  bool negative() const { return (sign_exponent & 0x8000u) != 0; }
  int biased_exponent() const { return sign_exponent & 0x7FFF; }
};

inline constexpr int kExponentBias = 16383;
inline constexpr int kMaxBiasedExponent = 0x7FFF;  // infinities and NaNs

inline ExtendedBits BitsOf(long double value) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&value) + sizeof bits.significand,
              sizeof bits.sign_exponent);
  return bits;
}

// Sets the integer bit as the exponent asks: the processor never produces unnormals or
// pseudo-denormals, and refuses them as operands.
inline long double ExtendedFromBits(ExtendedBits bits) {
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  if (bits.biased_exponent() == 0) {
    bits.significand &= ~kIntegerBit;
  } else {
    bits.significand |= kIntegerBit;
  }
  long double value = 0.0L;
  std::memcpy(&value, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&value) + sizeof bits.significand, &bits.sign_exponent,
              sizeof bits.sign_exponent);
  return value;
}

}  // namespace triliza::fuzz
