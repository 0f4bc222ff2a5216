// The tangent of an angle reduced to the quarter turn around zero, in 128-bit fixed-point
// arithmetic and rounded once.
#pragma once

#include "builtins/angle_reduction.h"
#include "langsupport/extended.h"

namespace triliza {

// tan(quarter_turns × π/2 + the remainder), negated when `negative` is set: a remainder's
// tangent for an even number of quarter turns, -1 over it for an odd one. Rounded to nearest;
// Inexact always, Underflow for a result below the normal range.
Extended TangentOfReduced(const ReducedAngle& angle, bool negative, ExtendedStatus& status);

}  // namespace triliza
