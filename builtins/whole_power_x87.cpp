// x86 only: the whole power with x87 instructions, under a fault watch.
#include "builtins/fault_watch.h"
#include "builtins/repeated_products.h"
#include "builtins/whole_power.h"
#include "builtins/x87_real.h"

namespace triliza {

namespace {

struct X87Arithmetic {
  using Value = long double;

  static long double One() { return 1.0L; }
  template <bool kDivide>
  static long double Step(long double value, long double base) {
    return kDivide ? value / base : value * base;
  }
  static bool IsNaN(long double value) { return value != value; }
  static bool SameMagnitude(long double a, long double b) {
    return __builtin_fabsl(a) == __builtin_fabsl(b);
  }
  static bool Negative(long double value) { return __builtin_signbit(value); }
  static long double Negate(long double value) { return -value; }
};

}  // namespace

FlaggedPower X87WholePower(Extended base, std::uint32_t steps, bool divide) {
  long double x = x87::ToLongDouble(base);
  const FaultWatch watch(x);
  X87Arithmetic arithmetic;
  // Through a register first: the product whose bytes are read must not be the loop's own
  // variable, or the compiler keeps that in memory, and every step waits for its store.
  const long double value = Unknown(divide ? RepeatedProducts<true>(arithmetic, x, steps)
                                           : RepeatedProducts<false>(arithmetic, x, steps));
  return {x87::FromLongDouble(value), watch.Flags(value)};
}

}  // namespace triliza
