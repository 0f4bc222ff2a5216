// Floating-point faults inside a built-in, found from the sticky exception flags.
//
// The flags are read at fixed points instead of trapping. An x87 trap (SIGFPE) arrives at the
// next floating-point instruction, wherever that is, and its handler could only leave by
// unwinding out of a signal; and a library routine may raise and clear a condition on its way to
// a correct result, which a trap would take for a fault. The flags name exactly what the values
// went through, and every other part of the program keeps running in the default environment.
#pragma once

#include <cfenv>

#include "frame/fatal_error.h"
#include "langsupport/extended_real.h"

// A call the optimizer treats as opaque. Clang has no noipa; a function it may not inline, with
// external linkage, already keeps its arguments computed before the call.
#if defined(__clang__)
#define TRILIZA_OPAQUE_CALL gnu::noinline
#else
#define TRILIZA_OPAQUE_CALL gnu::noipa
#endif

namespace triliza {

class FaultWatch {
 public:
  // Saves the caller's environment, then clears the flags, masks every fault and rounds to
  // nearest.
  FaultWatch();
  // Puts the caller's environment back, flags included: a built-in leaves no trace in it.
  ~FaultWatch();

  FaultWatch(const FaultWatch&) = delete;
  FaultWatch& operator=(const FaultWatch&) = delete;

  // Ends the program when an invalid operation, a division by zero or an overflow has been
  // flagged since the watch began; the location is the caller's code just after the call.
  // `value` is the result the check is about: as the argument of a call the optimizer cannot see
  // through, it is complete before the flags are read.
  [[TRILIZA_OPAQUE_CALL]] void Check(long double value) const;

  // Ends the program with `kind` at the caller's code, for a fault found by a test of the
  // operands instead of by the flags.
  [[noreturn, TRILIZA_OPAQUE_CALL]] void Fail(ErrorKind kind) const;

 private:
  std::fenv_t caller_{};
};

// The value, unknown to the optimizer from here on: nothing computed from it is folded at
// compile time or moved above the watch that was started before.
inline long double Unknown(long double value) {
  asm volatile("" : "+t"(value) : : "memory");
  return value;
}

}  // namespace triliza
