/*
 * Picks the error kind for a fault and raises it with the caller's return address as the location.
 */
#include "builtins/fault_check.h"

namespace triliza {

void FailOnFaults(ExtendedStatus status) {
  // Overflow is the untested remainder: CheckFaults calls only when Faulted() holds.
  const ErrorKind kind = status.Raised(ExtendedFlag::Invalid)      ? ErrorKind::EInvalidOp
                         : status.Raised(ExtendedFlag::ZeroDivide) ? ErrorKind::EZeroDivide
                                                                   : ErrorKind::EOverflow;
  RaiseFloatingPointError(kind, __builtin_return_address(0));
}

void FailWith(ErrorKind kind) {
  RaiseFloatingPointError(kind, __builtin_return_address(0));
}

}  // namespace triliza
