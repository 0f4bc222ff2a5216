// The natural logarithm of an extended real in integer arithmetic, the same bits on every
// machine, within one unit in the last place of the exact value for every argument (rounded
// once from over 100 bits, so almost always correctly rounded).
#pragma once

#include "langsupport/extended.h"

namespace triliza {

// ln x, with the x87's rules for the encodings that are no positive number: a zero of either
// sign gives -infinity and raises ZeroDivide; a negative number or -infinity gives the default
// NaN and raises Invalid, and so does a refused encoding; +infinity stays; a NaN passes,
// quietened. A denormal raises Denormal and is taken at its exact value. ln 1 = +0, exact;
// every other result raises Inexact.
Extended Ln(Extended x, ExtendedStatus& status);

}  // namespace triliza
