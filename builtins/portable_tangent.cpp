#include "builtins/portable_tangent.h"

#include "builtins/angle_reduction.h"
#include "builtins/stored_two_pi_remainder.h"
#include "builtins/tangent_kernel.h"
#include "langsupport/extended_steps.h"

namespace triliza {

namespace {

// From here on an angle is replaced by its remainder against the stored 2π.
constexpr int kReducedFromExponent = extended::kExponentBias + 63;

}  // namespace

Extended PortableTangent(Extended x, ExtendedStatus& status) {
  const ExtendedClass kind = Classify(x);
  if (kind == ExtendedClass::Infinity) {
    status.Raise(ExtendedFlag::Invalid);
    return kDefaultNaN;
  }
  if (const auto passed = extended::PassNonNumber(x, kind, status)) return *passed;
  if (extended::IsDenormal(kind)) status.Raise(ExtendedFlag::Denormal);
  // Of the magnitude: Tangent(-x) is -Tangent(x) exactly.
  bool negative = x.negative();
  Extended magnitude = Abs(x);
  if (x.biased_exponent() >= kReducedFromExponent) {
    const Extended remainder = RemainderAgainstStoredTwoPi(magnitude);
    if (remainder.significand() == 0) return Extended::FromFields(negative ? 0x8000 : 0, 0);
    negative = negative != remainder.negative();
    magnitude = Abs(remainder);
  }
  return TangentOfReduced(ReduceByHalfPi(extended::Normalize(magnitude)), negative, status);
}

}  // namespace triliza
