// The x87's status and control words, read and written by the fault watch of the built-ins that
// still compute with x87 instructions, one inline function each. The same code builds for x86
// and x86-64, on Linux and on Windows.
#pragma once

#include <cstdint>

#include "builtins/x87_real.h"

namespace triliza::x87 {

// The status word: exception flags in bits 0-5, stack fault in bit 6, summary in bit 7.
// `after` is a value the read must wait for.
inline std::uint16_t StatusWordAfter(long double after) {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=a"(status) : "f"(after));
  return status;
}

inline std::uint16_t ControlWord() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

inline void LoadControlWord(std::uint16_t control) {
  asm volatile("fldcw %0" : : "m"(control));
}

inline void ClearFlags() {
  asm volatile("fnclex");
}

// Sets the exception flags, stack fault and summary bits to those of `status`, all else kept.
// Rarely needed, and slow (fnstenv and fldenv): kept out of the calls' own code.
[[gnu::cold, gnu::noinline]] inline void SetFlags(std::uint16_t status) {
  // The protected-mode environment, as fnstenv stores it on x86 and x86-64 alike.
  struct Environment {
    std::uint32_t control, status, tags, instruction, selector_and_opcode, operand, segment;
  } environment;
  asm volatile("fnstenv %0" : "=m"(environment));
  constexpr std::uint32_t kFlagBits = 0x80FF;  // busy, summary, stack fault and the six flags
  environment.status = (environment.status & ~kFlagBits) | (status & kFlagBits);
  asm volatile("fldenv %0" : : "m"(environment));
}

}  // namespace triliza::x87
