#include <cmath>

#include "langsupport/builtins.h"
#include "langsupport/builtins/fault_watch.h"

namespace triliza {

namespace {

// 2π as stored for the reduction: significand 0xC90FDAA22168C23C, binary exponent 2.
constexpr long double kTwoPi = 0xC90FDAA22168C23Cp-61L;
constexpr long double kReducedFrom = 0x1p63L;

}  // namespace

long double Tangent(long double x) {
  const FaultWatch watch;
  long double angle = Unknown(x);
  // The quiet comparison lets a NaN through without flagging it.
  if (std::isgreaterequal(std::fabs(angle), kReducedFrom)) angle = std::remainder(angle, kTwoPi);
  const long double result = std::sin(angle) / std::cos(angle);
  watch.Check(result);
  return result;
}

}  // namespace triliza
