// Floating-point faults inside a built-in that computes with x87 instructions (x86 only), found
// from the x87's sticky exception flags.
//
// The flags are read at fixed points instead of trapping. An x87 trap arrives at the next
// floating-point instruction, wherever that is, and its handler could only leave by unwinding
// out of a signal or a structured exception; the flags name exactly what the values went
// through, and every other part of the program keeps running in the caller's environment.
//
// The status and control words are read and written directly: a few cycles, where saving and
// restoring the whole environment costs a hundred or more. These built-ins compute in long
// double, which is the x87's on x86 and x86-64 alike, so SSE's MXCSR is never touched.
#pragma once

#include <cstdint>

#include "builtins/fault_check.h"
#include "builtins/x87.h"
#include "langsupport/extended_status.h"

namespace triliza {

class FaultWatch {
 public:
  // Masks every fault, rounds to nearest in full 64-bit precision, and starts from clear fault
  // flags; the caller's words are kept to be put back. `argument` is the value the built-in
  // works on: the caller's status is read once it is loaded (a load raises no flag, and a read
  // that waited for the caller's own work to finish would cost more than the whole call), and
  // from here on it is unknown to the optimizer, so that nothing computed from it is folded at
  // compile time or moved above the watch.
  explicit FaultWatch(long double& argument) : caller_control_(x87::ControlWord()) {
    asm volatile("fnstsw %0" : "=a"(caller_status_), "+t"(argument));
    if ((caller_control_ & kModeBits) != kWorkingMode) {
      x87::LoadControlWord(
          static_cast<std::uint16_t>((caller_control_ & ~kModeBits) | kWorkingMode));
    }
    // Flags the caller left raised would hide the same faults here.
    if ((caller_status_ & kFaultFlags) != 0) x87::ClearFlags();
    asm volatile("" : "+t"(argument));
  }

  // Puts the caller's flags and control word back: a built-in leaves no trace in them.
  // Every built-in checks its result last, so the status that check read is the final one.
  ~FaultWatch() {
    if (((last_status_ ^ caller_status_) & kFlagBits) != 0) {
      if ((caller_status_ & kFlagBits) == 0) {
        x87::ClearFlags();
      } else {
        x87::SetFlags(caller_status_);
      }
    }
    if ((caller_control_ & kModeBits) != kWorkingMode) x87::LoadControlWord(caller_control_);
  }

  FaultWatch(const FaultWatch&) = delete;
  FaultWatch& operator=(const FaultWatch&) = delete;

  // Ends the program when an invalid operation, a division by zero or an overflow has been
  // flagged since the watch began. `value` is the result the check is about: the flags are read
  // once it is complete.
  void Check(long double value) const { CheckFaults(Flags(value)); }

  // The six exception flags, read once `value` is complete: those raised since the watch began,
  // and any but the faults that the caller had left raised. The watch puts the caller's back
  // when it ends.
  ExtendedStatus Flags(long double value) const {
    last_status_ = x87::StatusWordAfter(value);
    return ExtendedStatus(static_cast<std::uint16_t>(last_status_ & kExceptionFlags));
  }

 private:
  // Invalid operation, division by zero, overflow.
  static constexpr std::uint16_t kFaultFlags = 0x0001 | 0x0004 | 0x0008;
  // The six flags, at the bits that ExtendedStatus gives them too.
  static constexpr std::uint16_t kExceptionFlags = 0x003F;
  // The six flags, stack fault and the summary.
  static constexpr std::uint16_t kFlagBits = 0x00FF;
  // The exception masks, precision control and rounding control.
  static constexpr std::uint16_t kModeBits = 0x0F3F;
  // Every exception masked, 64-bit significands, rounding to nearest.
  static constexpr std::uint16_t kWorkingMode = 0x033F;

  std::uint16_t caller_status_;
  std::uint16_t caller_control_;
  mutable std::uint16_t last_status_ = 0;
};

// The value, unknown to the optimizer from here on: nothing computed from it is folded at
// compile time or moved above the watch that was started before.
inline long double Unknown(long double value) {
  asm volatile("" : "+t"(value) : : "memory");
  return value;
}

}  // namespace triliza
