// An angle reduced exactly to the quarter turn around zero. A short pi loses the result's
// accuracy wherever the angle is close to a multiple of π/2, and is badly off for large angles;
// this reduction, in integers against 256 bits of 2/π, keeps the remainder to well over 64
// significant bits for every angle below 2^63.
#pragma once

#include "langsupport/extended_steps.h"
#include "langsupport/wide_unsigned.h"

namespace triliza {

struct ReducedAngle {
  // The remainder, significand × 2^(exponent - 127) with the significand's top bit set, its
  // magnitude at most π/4; a zero significand for a zero remainder, which only a zero angle has.
  bool negative = false;
  wide::U128 significand;
  int exponent = 0;
  unsigned quarter_turns = 0;  // modulo 4
};

// angle = quarter_turns × π/2 + the remainder, for a positive angle below 2^63 given as its
// significand and biased exponent (extended::Normalize's, denormals included).
ReducedAngle ReduceByHalfPi(extended::Normalized angle);

}  // namespace triliza
