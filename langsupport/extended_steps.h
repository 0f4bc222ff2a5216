// The steps that the operations on extended reals share: the NaN that passes through and an
// operand read as a number; the one rounding of a new value, RoundToExtended, is in extended.h,
// whose inline product needs it.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "langsupport/extended.h"
#include "langsupport/wide_unsigned.h"

namespace triliza::extended {

inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

constexpr bool IsNaN(ExtendedClass kind) {
  return kind == ExtendedClass::QuietNaN || kind == ExtendedClass::SignallingNaN;
}

constexpr bool IsDenormal(ExtendedClass kind) {
  return kind == ExtendedClass::Denormal || kind == ExtendedClass::PseudoDenormal;
}

// The NaN operand quietened; a signalling one raises Invalid.
constexpr Extended Quietened(Extended nan, ExtendedStatus& status) {
  if ((nan.significand() & kQuietBit) == 0) status.Raise(ExtendedFlag::Invalid);
  return Extended::FromFields(nan.sign_exponent(), nan.significand() | kQuietBit);
}

// What an operation on one operand gives when the operand is no finite non-zero number: the
// default NaN for a refused encoding, a NaN quietened, a zero or an infinity as it is; nothing
// for a normal or a denormal, which the operation works on.
constexpr std::optional<Extended> PassNonNumber(Extended x, ExtendedClass kind,
                                                ExtendedStatus& status) {
  switch (kind) {
    case ExtendedClass::Unsupported:
      status.Raise(ExtendedFlag::Invalid);
      return kDefaultNaN;
    case ExtendedClass::QuietNaN:
    case ExtendedClass::SignallingNaN:
      return Quietened(x, status);
    case ExtendedClass::Zero:
    case ExtendedClass::Infinity:
      return x;
    default:
      return std::nullopt;
  }
}

// What an operation on a and b gives when at least one of them is a NaN and neither is refused.
Extended PassNaN(Extended a, ExtendedClass a_kind, Extended b, ExtendedClass b_kind,
                 ExtendedStatus& status);

// A finite non-zero operand as significand * 2^(exponent - kExponentBias - 63), the significand
// shifted until its top bit is set; a denormal's exponent then lies below 1.
struct Normalized {
  std::uint64_t significand = 0;
  int exponent = 0;
};

constexpr Normalized Normalize(Extended x) {
  if (x.biased_exponent() != 0) return {x.significand(), x.biased_exponent()};
  const int shift = std::countl_zero(x.significand());
  return {x.significand() << shift, 1 - shift};
}

}  // namespace triliza::extended
