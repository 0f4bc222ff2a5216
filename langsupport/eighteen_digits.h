// A positive extended real rounded to 18 significant decimal digits, ties to even, worked out
// exactly from its bits. Integer arithmetic on 64-bit words only, so that every build (32-bit and
// 64-bit, any compiler) gives the same digits.
#pragma once

#include <cstdint>

namespace triliza {

struct EighteenDigits {
  std::uint64_t digits = 0;  // 10^17 <= digits < 10^18
  int exponent = 0;          // the power of ten of the first digit
};

// How the rounding of a value scaled down by a power of ten is decided: by a 128-bit
// approximation, with an exact big-number comparison when the approximation lies too near the
// midpoint between two candidates; or always by the exact comparison, for tests that hold the two
// against each other over the whole range.
enum class MidpointCheck { WhenNeeded, Always };

// The value significand * 2^binary_exponent, whose significand has its top bit set and which is at
// least 10^-10 (smaller values never show a digit).
EighteenDigits RoundToEighteenDigits(std::uint64_t significand, int binary_exponent,
                                     MidpointCheck check = MidpointCheck::WhenNeeded);

}  // namespace triliza
