// The x87 instructions the numeric built-ins are made of, one inline function each. The same
// code builds for x86 and x86-64, on Linux and on Windows: long double arithmetic is the x87's
// on both, so the same instructions give the same bits.
#pragma once

#include <cstdint>

#include "builtins/x87_real.h"

namespace triliza::x87 {

// y × log2 x, rounded once.
inline long double YLog2X(long double y, long double x) {
  long double result;
  asm("fyl2x" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}

// 2^x - 1 for |x| <= 1.
inline long double TwoToTheMinusOne(long double x) {
  long double result;
  asm("f2xm1" : "=t"(result) : "0"(x));
  return result;
}

// x × 2^k for a whole k.
inline long double Scale(long double x, long double k) {
  long double result;
  asm("fscale" : "=t"(result) : "0"(x), "u"(k));
  return result;
}

// x rounded to a whole number in the current rounding mode (to nearest inside a built-in).
inline long double RoundToWhole(long double x) {
  long double result;
  asm("frndint" : "=t"(result) : "0"(x));
  return result;
}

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
