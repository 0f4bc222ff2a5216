// The text of an extended real in an output statement.
#pragma once

#include <string>

#include "langsupport/extended.h"

namespace triliza {

// Whole numbers without decimals, others with two; the digits come from the value rounded to 18
// significant decimal digits. Magnitudes of 10^36 and more take the scientific form.
std::string RealToText(Extended value);

}  // namespace triliza
