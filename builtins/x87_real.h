// The extended real as the x87 holds it, in a long double, and the bridge between that and the
// portable value type. x86 only: the built-ins that still compute with x87 instructions convert
// their arguments and results here, at their edges.
#pragma once

#if !defined(__i386__) && !defined(__x86_64__)
#error "builtins/x87_real.h is for x86 builds only"
#endif

#include <cstdint>
#include <cstring>
#include <limits>

#include "langsupport/extended.h"
#include "langsupport/extended_bits.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended type (64-bit significand)");

namespace triliza::x87 {

// The first ten bytes hold the value on every x86 ABI; the rest of the object is padding.
inline extended::Bits BitsOf(const long double& value) {
  extended::Bits bits;
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  // The sign and exponent are read as the two bytes they are. A value the x87 has just stored,
  // an argument most often, can be read back straight from that store only within the bytes it
  // wrote; the compiler would read four, into the padding, and that read waits until the store
  // has reached the cache, longer than a whole square takes.
  // The address goes in a register, since "8+" before an indexed memory operand is not an
  // address that every assembler takes; the value itself is named as read, so that its store
  // comes first.
  std::uint32_t sign_exponent;
  asm("movzwl 8(%1), %0" : "=r"(sign_exponent) : "r"(&value), "m"(value));
  bits.sign_exponent = static_cast<std::uint16_t>(sign_exponent);
  return bits;
}

// The ten bytes of the value are all written; the padding after them is no part of it, so it is
// left as it is rather than zeroed through the x87 first.
inline long double FromBits(extended::Bits bits) {
  long double value;
  std::memcpy(&value, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&value) + sizeof bits.significand, &bits.sign_exponent,
              sizeof bits.sign_exponent);
  return value;
}

// Bit for bit both ways: every encoding, refused ones included, crosses unchanged.
inline long double ToLongDouble(Extended x) {
  return FromBits(x.bits());
}
inline Extended FromLongDouble(const long double& x) {
  return Extended(BitsOf(x));
}

}  // namespace triliza::x87
