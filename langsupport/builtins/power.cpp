#include <algorithm>
#include <cstdint>
#include <numbers>

#include "langsupport/builtins.h"
#include "langsupport/builtins/fault_watch.h"
#include "langsupport/builtins/ln.h"
#include "langsupport/builtins/x87.h"

namespace triliza {

namespace {

// Steps between two looks at whether the product has settled: few enough that a product stuck
// on a denormal, where every step takes a microcode assist of about 300 ns, stops within
// microseconds; many enough that the look costs nothing beside the chain of products.
constexpr std::uint32_t kStepsPerLook = 32;

// A power of two beyond the whole extended range, denormals included: scaling further gives the
// same overflow or zero.
constexpr long double kScaleLimit = 1 << 16;

// An exponent read from its fields, with integer operations only: the products need not wait
// for it, and nothing is rounded.
struct WholePart {
  bool fits = false;  // the whole part fits 32 bits: -2147483649 < exponent < 2147483648
  bool exact = false;  // the exponent is that whole number
  bool negative = false;
  std::uint32_t magnitude = 0;  // of the whole part
};

WholePart WholePartOf(long double exponent) {
  const ExtendedBits fields = BitsOf(exponent);
  WholePart part;
  part.negative = fields.negative();
  if (fields.significand == 0) {  // a zero (an infinity never gets here: it fails below)
    part.fits = fields.biased_exponent() != kMaxBiasedExponent;
    part.exact = true;
    return part;
  }
  const int binary_exponent = fields.biased_exponent() - kExponentBias;
  if (binary_exponent < 0) {
    part.fits = true;  // |exponent| < 1, denormals included
    return part;
  }
  if (binary_exponent > 31) return part;  // an infinity or a NaN too
  const std::uint64_t whole = fields.significand >> (63 - binary_exponent);
  part.fits = whole < (part.negative ? 0x80000001u : 0x80000000u);
  part.exact = (fields.significand << binary_exponent << 1) == 0;
  part.magnitude = static_cast<std::uint32_t>(whole);
  return part;
}

template <bool kDivide>
long double Step(long double value, long double base) {
  return kDivide ? value / base : value * base;
}

// 1.0 multiplied by the base (divided by it, for kDivide) `steps` times, each product rounded
// before the next. The magnitude of the product never moves back, so a run of steps that
// leaves it where it was has settled: every further step only multiplies the sign by the
// base's, and a NaN stays as it is.
template <bool kDivide>
long double RepeatedProducts(long double base, std::uint32_t steps) {
  long double product = 1.0L;
  while (steps >= kStepsPerLook) {
    const long double before = product;
    for (std::uint32_t step = 0; step < kStepsPerLook; ++step)
      product = Step<kDivide>(product, base);
    steps -= kStepsPerLook;
    const bool nan = product != product;
    if (nan || __builtin_fabsl(product) == __builtin_fabsl(before)) {
      const bool flips = !nan && __builtin_signbit(base) && steps % 2 == 1;
      return flips ? -product : product;
    }
  }
  for (; steps > 0; --steps)
    product = Step<kDivide>(product, base);
  return product;
}

// 2^t as 2^f times 2^k, with k the integer nearest t and f = t - k.
long double TwoToThe(long double t) {
  if (t != t) return t;
  // Only an infinite base gets here with an infinite t: the limits, without a fault.
  if (__builtin_isinf(t)) return t > 0 ? t : 0.0L;
  const long double k = x87::RoundToWhole(t);
  const long double f = t - k;  // exact, and |f| <= 0.5
  const long double scale = std::clamp(k, -kScaleLimit, kScaleLimit);
  return x87::Scale(x87::TwoToTheMinusOne(f) + 1.0L, scale);
}

}  // namespace

long double Power(long double x, long double y) {
  long double base = x;
  const FaultWatch watch(base);
  // Read from the argument as it was passed; an infinite or NaN exponent fails too.
  const WholePart whole = WholePartOf(y);
  if (!whole.fits) watch.Fail(ErrorKind::EInvalidOp);
  if (whole.exact) {
    const long double result = whole.negative ? RepeatedProducts<true>(base, whole.magnitude)
                                              : RepeatedProducts<false>(base, whole.magnitude);
    watch.Check(result);
    return result;
  }

  // A zero or negative base fails here, before its infinity or NaN goes any further.
  const long double ln = Ln(base);
  watch.Check(ln);
  const long double exponent = Unknown(y);
  const long double result = TwoToThe(exponent * ln * std::numbers::log2e_v<long double>);
  watch.Check(result);
  return result;
}

}  // namespace triliza
