// The tangent on the extended real in integer arithmetic: the same bits and flags on every
// machine, within a unit in the last place of the exact tangent of the angle (below 2^63) or of
// its remainder against the stored 2π (from 2^63 on).
#pragma once

#include "langsupport/extended.h"

namespace triliza {

// tan x. A NaN passes through quietened (a signalling one raises Invalid); an infinity or an
// encoding the arithmetic refuses raises Invalid and gives the default NaN, and its bits are
// never read as an angle. A denormal raises Denormal. Tangent(-x) is -Tangent(x) exactly, and a
// zero keeps its sign.
Extended PortableTangent(Extended x, ExtendedStatus& status);

}  // namespace triliza
