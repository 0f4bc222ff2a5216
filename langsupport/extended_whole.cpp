/*
 * Rounds an extended real to a whole number, either as another extended real or as a 32-bit
 * integer, with integer arithmetic on the significand. Both entry points classify the operand
 * first and settle the special kinds themselves. Normal values below 2^63 go to one shared helper,
 * which works on the magnitude alone; the callers put the sign back and raise the flags.
 */
#include <bit>
#include <cstdint>
#include <limits>

#include "langsupport/extended.h"
#include "langsupport/extended_steps.h"

namespace triliza {

namespace {

using extended::kExponentBias;
using extended::kIntegerBit;

// |x| rounded to a whole number, for a normal x below 2^63, and whether that changed it.
struct Whole {
  std::uint64_t magnitude;
  bool inexact;
};

Whole WholeMagnitude(std::uint64_t significand, int exponent, WholeRounding rounding) {
  if (exponent < 0) {  // below 1: only a value above one half rounds to 1
    // At exponent -1 the value is in [0.5, 1); a significand of just the integer bit is exactly
    // 0.5, a tie that goes to the even 0.
    const bool up =
        rounding == WholeRounding::Nearest && exponent == -1 && significand > kIntegerBit;
    return {up ? 1u : 0u, true};
  }
  // Exponents 0 to 62 leave 63 to 1 fraction bits, so every shift here is defined. For 2.5, whole
  // is 2 and fraction equals half: the even 2 stays, while 3.5 becomes 4.
  const int fraction_bits = 63 - exponent;
  const std::uint64_t whole = significand >> fraction_bits;
  const std::uint64_t fraction = significand & ((std::uint64_t{1} << fraction_bits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
  const bool up = rounding == WholeRounding::Nearest &&
                  (fraction > half || (fraction == half && (whole & 1) != 0));
  return {whole + (up ? 1 : 0), fraction != 0};
}

constexpr std::uint16_t SignBit(bool negative) {
  return negative ? 0x8000 : 0;
}

}  // namespace

Extended RoundToWhole(Extended x, WholeRounding rounding, ExtendedStatus& status) {
  const ExtendedClass kind = Classify(x);
  if (const auto passed = extended::PassNonNumber(x, kind, status)) return *passed;
  if (extended::IsDenormal(kind)) {
    status.Raise(ExtendedFlag::Denormal);
    status.Raise(ExtendedFlag::Inexact);
    return Extended::FromFields(SignBit(x.negative()), 0);
  }
  const int exponent = x.biased_exponent() - kExponentBias;
  if (exponent >= 63) return x;  // no fraction bits
  const Whole whole = WholeMagnitude(x.significand(), exponent, rounding);
  if (!whole.inexact) return x;
  status.Raise(ExtendedFlag::Inexact);
  if (whole.magnitude == 0) return Extended::FromFields(SignBit(x.negative()), 0);
  // Taking the exponent from the magnitude covers a carry: 3.5 gives 4, shift 61, exponent 2. Zero
  // has returned already, as a shift by 64 is undefined.
  const int shift = std::countl_zero(whole.magnitude);
  return Extended::FromFields(
      static_cast<std::uint16_t>(SignBit(x.negative()) | (kExponentBias + 63 - shift)),
      whole.magnitude << shift);
}

std::int32_t ToInt32(Extended x, WholeRounding rounding, ExtendedStatus& status) {
  constexpr std::int32_t kIndefinite = std::numeric_limits<std::int32_t>::min();
  switch (Classify(x)) {
    case ExtendedClass::Zero:
      return 0;
    case ExtendedClass::Denormal:
    case ExtendedClass::PseudoDenormal:
      status.Raise(ExtendedFlag::Inexact);
      return 0;
    case ExtendedClass::Normal:
      break;
    default:
      status.Raise(ExtendedFlag::Invalid);
      return kIndefinite;
  }
  const int exponent = x.biased_exponent() - kExponentBias;
  const std::uint64_t limit = x.negative() ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  // From 2^63 up, the all-ones magnitude exceeds either limit and so ends as Invalid.
  const Whole whole = exponent < 63 ? WholeMagnitude(x.significand(), exponent, rounding)
                                    : Whole{~std::uint64_t{0}, false};
  if (whole.magnitude > limit) {
    status.Raise(ExtendedFlag::Invalid);
    return kIndefinite;
  }
  if (whole.inexact) status.Raise(ExtendedFlag::Inexact);
  // Negated in 64 bits, since 2^31 has no positive 32-bit form.
  const auto magnitude = static_cast<std::int64_t>(whole.magnitude);
  return static_cast<std::int32_t>(x.negative() ? -magnitude : magnitude);
}

}  // namespace triliza
