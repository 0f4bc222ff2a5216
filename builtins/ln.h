// The natural logarithm shared by NaturalLog and the fractional powers.
#pragma once

#include <numbers>

#include "builtins/x87.h"

namespace triliza {

// ln 2 times log2 x in one x87 step (fyl2x), so the product is rounded once. A zero x flags a
// division by zero, a negative one an invalid operation.
inline long double Ln(long double x) {
  return x87::YLog2X(std::numbers::ln2_v<long double>, x);
}

}  // namespace triliza
