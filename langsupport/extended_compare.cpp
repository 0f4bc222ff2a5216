/*
 * Orders two extended reals by integer comparison alone: both are classified, refused encodings
 * and NaNs leave early as unordered, and the rest are decided by sign, then magnitude. The quiet
 * and ordered entry points share this path and differ only in whether a quiet NaN raises Invalid.
 */
#include <cstdint>

#include "langsupport/extended.h"
#include "langsupport/extended_steps.h"

namespace triliza {

namespace {

// The magnitude in an order that integers compare in: the exponent (a denormal's read as 1,
// both zeros as 0) above the significand.
struct Magnitude {
  // Must stay the first member: the defaulted comparison goes in declaration order.
  int exponent;
  std::uint64_t significand;

  friend constexpr auto operator<=>(const Magnitude&, const Magnitude&) = default;
};

constexpr Magnitude MagnitudeOf(Extended x, ExtendedClass kind) {
  if (kind == ExtendedClass::Zero) return {0, 0};
  // Reading exponent 0 as 1 makes a pseudo-denormal equal to the normal number with the same
  // significand.
  return {x.biased_exponent() == 0 ? 1 : x.biased_exponent(), x.significand()};
}

Ordering Compare(Extended a, Extended b, bool ordered, ExtendedStatus& status) {
  const ExtendedClass a_kind = Classify(a);
  const ExtendedClass b_kind = Classify(b);
  if (a_kind == ExtendedClass::Unsupported || b_kind == ExtendedClass::Unsupported) {
    status.Raise(ExtendedFlag::Invalid);
    return Ordering::Unordered;
  }
  if (extended::IsNaN(a_kind) || extended::IsNaN(b_kind)) {
    if (ordered || a_kind == ExtendedClass::SignallingNaN ||
        b_kind == ExtendedClass::SignallingNaN) {
      status.Raise(ExtendedFlag::Invalid);
    }
    return Ordering::Unordered;
  }
  if (extended::IsDenormal(a_kind) || extended::IsDenormal(b_kind)) {
    status.Raise(ExtendedFlag::Denormal);
  }
  const Magnitude a_magnitude = MagnitudeOf(a, a_kind);
  const Magnitude b_magnitude = MagnitudeOf(b, b_kind);
  const bool both_zero = a_kind == ExtendedClass::Zero && b_kind == ExtendedClass::Zero;
  // Settled before the signs are looked at, or -0 would come out below +0.
  if (both_zero) return Ordering::Equal;
  if (a.negative() != b.negative()) return a.negative() ? Ordering::Less : Ordering::Greater;
  if (a_magnitude == b_magnitude) return Ordering::Equal;
  // Signs agree here, and a negative one reverses the order: for -3 against -2, false != true
  // gives Less.
  return (a_magnitude < b_magnitude) != a.negative() ? Ordering::Less : Ordering::Greater;
}

}  // namespace

Ordering CompareQuiet(Extended a, Extended b, ExtendedStatus& status) {
  return Compare(a, b, false, status);
}

Ordering CompareOrdered(Extended a, Extended b, ExtendedStatus& status) {
  return Compare(a, b, true, status);
}

}  // namespace triliza
