// The 80-bit extended real's layout, as integers: nothing here depends on how the machine's own
// floating-point types are made, so it is the same on every machine.
#pragma once

#include <cstdint>

namespace triliza::extended {

// A 64-bit significand with an explicit integer bit, then the sign and a 15-bit biased exponent.
// Read and written as integers, so nothing is rounded and no flag is raised.
struct Bits {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;

  constexpr bool negative() const { return (sign_exponent & 0x8000u) != 0; }
  constexpr int biased_exponent() const { return sign_exponent & 0x7FFF; }

  friend bool operator==(const Bits&, const Bits&) = default;
};

inline constexpr int kExponentBias = 16383;
inline constexpr int kMaxBiasedExponent = 0x7FFF;  // infinities and NaNs

}  // namespace triliza::extended
