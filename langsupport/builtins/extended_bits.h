// The fields of an extended real, read and written as integers: no floating-point instruction
// touches the value, so nothing is rounded and no flag is raised.
#pragma once

#include <cstdint>
#include <cstring>

#include "langsupport/extended_real.h"

namespace triliza {

struct ExtendedFields {
  std::uint64_t significand = 0;  // the explicit leading bit is bit 63
  std::uint16_t sign_and_exponent = 0;  // sign in bit 15, exponent biased by 16383

  bool negative() const { return (sign_and_exponent & 0x8000u) != 0; }
  int biased_exponent() const { return sign_and_exponent & 0x7FFF; }
};

constexpr int kExponentBias = 16383;
constexpr int kInfinityOrNaNExponent = 0x7FFF;

// The first ten bytes hold the value on every x86 ABI; the rest of the object is padding.
inline ExtendedFields FieldsOf(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  ExtendedFields fields;
  std::memcpy(&fields.significand, bytes, 8);
  std::memcpy(&fields.sign_and_exponent, bytes + 8, 2);
  return fields;
}

inline long double FromFields(ExtendedFields fields) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &fields.significand, 8);
  std::memcpy(bytes + 8, &fields.sign_and_exponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof bytes);
  return value;
}

// significand × 2^exponent, for a non-zero significand whose value lies in the normal range.
inline long double Normalized(bool negative, std::uint64_t significand, int exponent) {
  const int shift = __builtin_clzll(significand);
  const int unbiased = exponent + 63 - shift;
  ExtendedFields fields;
  fields.significand = significand << shift;
  fields.sign_and_exponent =
      static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (unbiased + kExponentBias));
  return FromFields(fields);
}

}  // namespace triliza
