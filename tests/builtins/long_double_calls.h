// The numeric built-ins called with the x87's long double, converted bit for bit at the call:
// for the tests that hold them against the C library's long double functions, MPFR's long double
// conversions or the x87 itself. x86 only.
#pragma once

#include "builtins/builtins.h"
#include "builtins/x87_real.h"

namespace triliza {

inline long double Tangent(long double x) {
  return x87::ToLongDouble(Tangent(x87::FromLongDouble(x)));
}
inline long double NaturalLog(long double x) {
  return x87::ToLongDouble(NaturalLog(x87::FromLongDouble(x)));
}
inline long double Power(long double x, long double y) {
  return x87::ToLongDouble(Power(x87::FromLongDouble(x), x87::FromLongDouble(y)));
}

}  // namespace triliza
