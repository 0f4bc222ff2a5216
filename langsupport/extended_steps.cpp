#include "langsupport/extended_steps.h"

namespace triliza::extended {

namespace {

constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

// Whether the 64 bits kept round up, from the bits below them: above half, or on it with the
// kept bits odd.
constexpr bool RoundsUp(std::uint64_t kept, std::uint64_t below) {
  return below > kHalf || (below == kHalf && (kept & 1) != 0);
}

constexpr std::uint16_t SignBit(bool negative) {
  return negative ? 0x8000 : 0;
}

}  // namespace

Extended PassNaN(Extended a, ExtendedClass a_kind, Extended b, ExtendedClass b_kind,
                 ExtendedStatus& status) {
  if (!IsNaN(b_kind)) return Quietened(a, status);
  if (!IsNaN(a_kind)) return Quietened(b, status);
  // Both: each signalling one raises Invalid, once for all.
  Quietened(a, status);
  Quietened(b, status);
  Extended passed = a.significand() > b.significand() ? a : b;
  if (a.significand() == b.significand()) passed = a.negative() ? b : a;
  return Extended::FromFields(passed.sign_exponent(), passed.significand() | kQuietBit);
}

Extended RoundToExtended(bool negative, int exponent, wide::U128 significand,
                         ExtendedStatus& status) {
  if (exponent >= 1) {
    std::uint64_t kept = significand.high;
    if (significand.low != 0) status.Raise(ExtendedFlag::Inexact);
    if (RoundsUp(kept, significand.low)) {
      ++kept;
      if (kept == 0) {  // carried out of the top: the next power of two
        kept = kIntegerBit;
        ++exponent;
      }
    }
    if (exponent >= kMaxBiasedExponent) {
      status.Raise(ExtendedFlag::Overflow);
      status.Raise(ExtendedFlag::Inexact);
      return Extended::FromFields(SignBit(negative) | kMaxBiasedExponent, kIntegerBit);
    }
    return Extended::FromFields(static_cast<std::uint16_t>(SignBit(negative) | exponent), kept);
  }
  // Below the normal range before rounding; still there after rounding to 64 bits with an
  // unbounded exponent unless that carries up to the smallest normal.
  const bool tiny = !(exponent == 0 && significand.high == ~std::uint64_t{0} &&
                      RoundsUp(significand.high, significand.low));
  const wide::U128 denormal = wide::ShiftRightSticky(significand, 1 - exponent);
  std::uint64_t kept = denormal.high;
  if (RoundsUp(kept, denormal.low)) ++kept;  // a carry into the top bit makes the smallest normal
  if (denormal.low != 0) {
    status.Raise(ExtendedFlag::Inexact);
    if (tiny) status.Raise(ExtendedFlag::Underflow);
  }
  return Extended::FromFields(static_cast<std::uint16_t>(SignBit(negative) | (kept >> 63)), kept);
}

}  // namespace triliza::extended
