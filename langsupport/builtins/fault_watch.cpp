#include "langsupport/builtins/fault_watch.h"

namespace triliza {

FaultWatch::FaultWatch() {
  std::feholdexcept(&caller_);
  std::fesetround(FE_TONEAREST);
}

FaultWatch::~FaultWatch() {
  std::fesetenv(&caller_);
}

void FaultWatch::Check(long double) const {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised == 0) return;
  // The check points are placed so that at most one of the three can be flagged at each.
  const ErrorKind kind = (raised & FE_INVALID) != 0     ? ErrorKind::EInvalidOp
                         : (raised & FE_DIVBYZERO) != 0 ? ErrorKind::EZeroDivide
                                                        : ErrorKind::EOverflow;
  RaiseFloatingPointError(kind, __builtin_return_address(0));
}

void FaultWatch::Fail(ErrorKind kind) const {
  RaiseFloatingPointError(kind, __builtin_return_address(0));
}

}  // namespace triliza
