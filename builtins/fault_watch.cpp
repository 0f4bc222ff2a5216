/*
 * Raises a fault, named by x87 status bits or directly, at the caller's return address.
 */
#include "builtins/fault_watch.h"

namespace triliza {

void FaultWatch::FailOn(std::uint16_t status) {
  // Bit 0 wins over bit 2: 0x0005 gives EInvalidOp.
  const ErrorKind kind = (status & 0x0001) != 0   ? ErrorKind::EInvalidOp
                         : (status & 0x0004) != 0 ? ErrorKind::EZeroDivide
                                                  : ErrorKind::EOverflow;
  RaiseFloatingPointError(kind, __builtin_return_address(0));
}

void FaultWatch::FailWith(ErrorKind kind) {
  RaiseFloatingPointError(kind, __builtin_return_address(0));
}

}  // namespace triliza
