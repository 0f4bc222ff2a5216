// What the operations on extended reals raise: the six exception flags, sticky as the x87 keeps
// them, so that a run of operations is checked once at its end.
#pragma once

#include <cstdint>

namespace triliza {

// Each flag at its bit in the x87's status word, so that one can be read as the other.
enum class ExtendedFlag : std::uint16_t {
  Invalid = 0x01,     // an invalid operation, or an operand no arithmetic accepts
  Denormal = 0x02,    // an operand was a denormal
  ZeroDivide = 0x04,  // a finite non-zero number divided by zero
  Overflow = 0x08,    // the rounded result was too large: it became an infinity
  Underflow = 0x10,   // the result was tiny (after rounding) and inexact
  Inexact = 0x20,     // the result was rounded
};

class ExtendedStatus {
 public:
  constexpr ExtendedStatus() = default;
  constexpr explicit ExtendedStatus(std::uint16_t flags) : flags_(flags) {}

  constexpr void Raise(ExtendedFlag flag) { flags_ |= static_cast<std::uint16_t>(flag); }
  constexpr void Raise(ExtendedStatus other) { flags_ |= other.flags_; }
  // Without a branch, for the fast paths.
  constexpr void RaiseWhen(bool condition, ExtendedFlag flag) {
    flags_ |= static_cast<std::uint16_t>(static_cast<std::uint16_t>(condition) *
                                         static_cast<std::uint16_t>(flag));
  }
  constexpr bool Raised(ExtendedFlag flag) const {
    return (flags_ & static_cast<std::uint16_t>(flag)) != 0;
  }
  // The flags at the x87 status word's bits 0 to 5.
  constexpr std::uint16_t flags() const { return flags_; }

  // An invalid operation, a division by zero or an overflow: the faults that end a program.
  // Underflows, denormal operands and inexact results pass.
  constexpr bool Faulted() const { return (flags_ & kFaults) != 0; }

  friend constexpr bool operator==(ExtendedStatus, ExtendedStatus) = default;

 private:
  static constexpr std::uint16_t kFaults = 0x01 | 0x04 | 0x08;
  std::uint16_t flags_ = 0;
};

}  // namespace triliza
