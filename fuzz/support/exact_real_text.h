// The text of an extended real worked out from its bits with integer arithmetic only: the exact
// decimal expansion, 18 significant digits ties to even, then two decimals half away from zero.
#pragma once

#include <string>

#include "langsupport/extended.h"

namespace triliza::fuzz {

// For finite values only.
std::string ExactRealText(Extended value);

}  // namespace triliza::fuzz
