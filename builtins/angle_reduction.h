// An angle reduced exactly to the quarter turn around zero. The processor's own sine and
// cosine reduce with a pi of 66 bits, which loses the result's accuracy wherever the angle is
// close to a multiple of π/2, and is badly off for large angles; this reduction keeps the
// remainder to well over 64 significant bits for every angle below 2^63.
#pragma once

#include "builtins/x87_real.h"

namespace triliza {

struct ReducedAngle {
  // The remainder as an unevaluated sum: |high| <= π/4, |low| <= half a unit in high's last place.
  long double high = 0;
  long double low = 0;
  unsigned quarter_turns = 0;  // modulo 4
};

// angle = quarter_turns × π/2 + high + low, for a finite angle with 0 <= angle < 2^63.
// `fields` are the angle's own, as the caller has read them.
ReducedAngle ReduceByHalfPi(long double angle, const extended::Bits& fields);

}  // namespace triliza
