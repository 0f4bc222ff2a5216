// 2^t for an extended real t in integer arithmetic, the same bits on every machine: the power of
// two of the built-ins' fractional powers, formed to over 100 bits and rounded once, so
// within one unit in the last place of the exact value (denormal results included, in units of
// their spacing) and almost always correctly rounded.
#pragma once

#include "langsupport/extended.h"

namespace triliza {

// 2^t rounded once, to a normal number, a denormal or zero (with Underflow when tiny and
// inexact) or, when too large, to +infinity with Overflow; Inexact unless t is a whole number
// whose power is exact. A NaN passes, quietened, and +infinity and -infinity give +infinity and
// +0 without a fault; a refused encoding gives the default NaN and raises Invalid. A denormal t
// raises Denormal.
Extended TwoToThe(Extended t, ExtendedStatus& status);

}  // namespace triliza
