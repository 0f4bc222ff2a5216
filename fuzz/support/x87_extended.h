// The operations of langsupport/extended.h done by the x87's own instructions, each with the
// exception flags it raised: the reference that the integer arithmetic is held against, bit for
// bit. x86 only. Every operation runs with all exceptions masked and 64-bit precision, from clear
// flags, and reads the status word straight after its one instruction.
#pragma once

#if defined(__i386__) || defined(__x86_64__)
#define TRILIZA_HAS_X87 1

#include <cstdint>

#include "builtins/x87_real.h"
#include "langsupport/extended.h"

namespace triliza::x87_reference {

template <typename Value>
struct Flagged {
  Value value;
  ExtendedStatus status;
};

using x87::FromLongDouble;
using x87::ToLongDouble;

// The flags of the status word, without the stack fault and summary bits.
inline ExtendedStatus FlagsOf(std::uint16_t status_word) {
  return ExtendedStatus(static_cast<std::uint16_t>(status_word & 0x3F));
}

// a in st(0), b in st(1); the instruction leaves the result in st(0), and b is popped after.
#define TRILIZA_X87_BINARY(name, instruction)                               \
  inline Flagged<Extended> name(Extended a, Extended b) {                   \
    long double result;                                                     \
    std::uint16_t status_word;                                              \
    asm volatile("fnclex\n\t" instruction "\n\tfnstsw %%ax\n\tfstp %%st(1)" \
                 : "=t"(result), "=a"(status_word)                          \
                 : "0"(ToLongDouble(a)), "u"(ToLongDouble(b))               \
                 : "st(1)");                                                \
    return {FromLongDouble(result), FlagsOf(status_word)};                  \
  }

TRILIZA_X87_BINARY(Add, "fadd %%st(1), %%st")
TRILIZA_X87_BINARY(Subtract, "fsub %%st(1), %%st")
TRILIZA_X87_BINARY(Multiply, "fmul %%st(1), %%st")
TRILIZA_X87_BINARY(Divide, "fdiv %%st(1), %%st")
TRILIZA_X87_BINARY(ScaleBy, "fscale")
#undef TRILIZA_X87_BINARY

inline Flagged<Extended> Scale(Extended x, std::int32_t k) {
  return ScaleBy(x, FromLongDouble(static_cast<long double>(k)));
}

// fcomi is what C++'s <, <=, > and >= compile to on the x87, fucomi what == and != do.
#define TRILIZA_X87_COMPARE(name, instruction)                                    \
  inline Flagged<Ordering> name(Extended a, Extended b) {                         \
    std::uint16_t status_word;                                                    \
    unsigned char zero, parity, carry;                                            \
    asm volatile("fnclex\n\t" instruction                                         \
                 " %%st(1), %%st\n\tsetz %1\n\tsetp %2\n\tsetc %3\n\tfnstsw %%ax" \
                 : "=a"(status_word), "=q"(zero), "=q"(parity), "=q"(carry)       \
                 : "t"(ToLongDouble(a)), "u"(ToLongDouble(b))                     \
                 : "cc");                                                         \
    const Ordering ordering = parity != 0  ? Ordering::Unordered                  \
                              : zero != 0  ? Ordering::Equal                      \
                              : carry != 0 ? Ordering::Less                       \
                                           : Ordering::Greater;                   \
    return {ordering, FlagsOf(status_word)};                                      \
  }

TRILIZA_X87_COMPARE(CompareOrdered, "fcomi")
TRILIZA_X87_COMPARE(CompareQuiet, "fucomi")
#undef TRILIZA_X87_COMPARE

// Runs `operation` with the rounding control that `rounding` names, the rest of the control
// word as every operation here has it.
template <typename Operation>
auto WithRounding(WholeRounding rounding, Operation operation) {
  const std::uint16_t control = rounding == WholeRounding::Nearest ? 0x037F : 0x0F7F;
  std::uint16_t caller;
  asm volatile("fnstcw %0" : "=m"(caller));
  asm volatile("fldcw %0" : : "m"(control));
  const auto result = operation();
  asm volatile("fldcw %0" : : "m"(caller));
  return result;
}

inline Flagged<Extended> RoundToWhole(Extended x, WholeRounding rounding) {
  return WithRounding(rounding, [x] {
    long double result;
    std::uint16_t status_word;
    asm volatile("fnclex\n\tfrndint\n\tfnstsw %%ax"
                 : "=t"(result), "=a"(status_word)
                 : "0"(ToLongDouble(x)));
    return Flagged<Extended>{FromLongDouble(result), FlagsOf(status_word)};
  });
}

inline Flagged<std::int32_t> ToInt32(Extended x, WholeRounding rounding) {
  return WithRounding(rounding, [x] {
    std::int32_t result;
    std::uint16_t status_word;
    asm volatile("fnclex\n\tfistpl %0\n\tfnstsw %%ax"
                 : "=m"(result), "=a"(status_word)
                 : "t"(ToLongDouble(x))
                 : "st");
    return Flagged<std::int32_t>{result, FlagsOf(status_word)};
  });
}

inline Extended FromInt64(std::int64_t value) {
  return FromLongDouble(static_cast<long double>(value));
}

}  // namespace triliza::x87_reference

#endif
