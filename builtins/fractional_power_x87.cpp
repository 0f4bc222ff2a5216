// x86 only: the fractional power through the x87's logarithm and power of two, under a fault
// watch.
#include <algorithm>
#include <numbers>

#include "builtins/fault_watch.h"
#include "builtins/fractional_power.h"
#include "builtins/ln.h"
#include "builtins/x87.h"
#include "builtins/x87_real.h"

namespace triliza {

namespace {

// A power of two beyond the whole extended range, denormals included: scaling further gives the
// same overflow or zero.
constexpr long double kScaleLimit = 1 << 16;

// 2^t as 2^f times 2^k, with k the integer nearest t and f = t - k.
long double TwoToThe(long double t) {
  if (t != t) return t;
  // Only an infinite base gets here with an infinite t: the limits, without a fault.
  if (__builtin_isinf(t)) return t > 0 ? t : 0.0L;
  const long double k = x87::RoundToWhole(t);
  const long double f = t - k;  // exact, and |f| <= 0.5
  const long double scale = std::clamp(k, -kScaleLimit, kScaleLimit);
  return x87::Scale(x87::TwoToTheMinusOne(f) + 1.0L, scale);
}

}  // namespace

// A zero base flags a division by zero and a negative one an invalid operation, in the
// logarithm; the infinity or NaN that follows goes through to the result without flagging
// anything else.
Extended FractionalPower(Extended base, Extended y) {
  long double x = x87::ToLongDouble(base);
  const FaultWatch watch(x);
  const long double ln = Ln(x);
  const long double result =
      TwoToThe(Unknown(x87::ToLongDouble(y)) * ln * std::numbers::log2e_v<long double>);
  watch.Check(result);
  return x87::FromLongDouble(result);
}

}  // namespace triliza
