// The path of Power for an exponent with a fractional part: e^(y × ln x).
#pragma once

#include "langsupport/extended.h"

namespace triliza {

// x^y for a y that is not whole. A zero base is a division by zero and a negative one an invalid
// operation, from the logarithm; either ends the program, as does an overflow.
Extended FractionalPower(Extended base, Extended y);

}  // namespace triliza
