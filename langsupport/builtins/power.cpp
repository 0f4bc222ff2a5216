#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "langsupport/builtins.h"
#include "langsupport/builtins/fault_watch.h"
#include "langsupport/builtins/ln.h"

namespace triliza {

namespace {

// The exponents whose whole part fits 32 bits lie strictly between these two.
constexpr long double kBelowInt32 = -2147483649.0L;
constexpr long double kAboveInt32 = 2147483648.0L;

// Steps between two reads of the flags: rare enough to cost nothing beside the products, often
// enough that an overflow ends the run at once.
constexpr std::uint32_t kStepsPerCheck = 1u << 16;

// A power of two beyond the whole extended range, denormals included: scaling further gives the
// same overflow or zero.
constexpr long double kScaleLimit = 1 << 16;

// One block of steps on its own, so that the product and the base stay in registers between
// the steps instead of going through memory at each.
[[gnu::noinline]] long double Multiplied(long double product, long double base,
                                         std::uint32_t steps) {
  for (std::uint32_t step = 0; step < steps; ++step)
    product *= base;
  return product;
}

[[gnu::noinline]] long double Divided(long double quotient, long double base, std::uint32_t steps) {
  for (std::uint32_t step = 0; step < steps; ++step)
    quotient /= base;
  return quotient;
}

// A zero, an infinity or a NaN keeps its magnitude through every further step, exactly and
// without a fault; only the sign of a zero or an infinity still follows a negative base.
bool Settled(long double value) {
  return value == 0 || std::isinf(value) || std::isnan(value);
}

// 1.0 multiplied by the base, or divided by it for a negative exponent, once per unit of the
// exponent; each product is rounded before the next.
long double RepeatedProducts(long double base, std::int32_t exponent, const FaultWatch& watch) {
  std::uint32_t steps = exponent < 0 ? 0u - static_cast<std::uint32_t>(exponent)
                                     : static_cast<std::uint32_t>(exponent);
  long double result = 1.0L;
  while (steps > 0) {
    const std::uint32_t block = std::min(steps, kStepsPerCheck);
    result = exponent > 0 ? Multiplied(result, base, block) : Divided(result, base, block);
    steps -= block;
    watch.Check(result);
    // The steps that are left would give the same value, each through a slow microcode assist
    // on the x87: up to minutes for the longest exponents.
    if (Settled(result)) {
      const bool flips = std::signbit(base) && steps % 2 == 1 && !std::isnan(result);
      return flips ? -result : result;
    }
  }
  return result;
}

// 2^t as 2^f times 2^k, with k the integer nearest t and f = t - k.
long double TwoToThe(long double t) {
  if (std::isnan(t)) return t;
  // Only an infinite base gets here with an infinite t: the limits, without a fault.
  if (std::isinf(t)) return t > 0 ? t : 0.0L;
  const long double k = std::rint(t);
  const long double f = t - k;  // exact, and |f| <= 0.5
  const long double scale = std::clamp(k, -kScaleLimit, kScaleLimit);
  return std::scalbn(std::exp2(f), static_cast<int>(scale));
}

}  // namespace

long double Power(long double x, long double y) {
  const FaultWatch watch;
  const long double base = Unknown(x);
  const long double exponent = Unknown(y);
  // A NaN exponent fails too; the quiet comparisons leave the flags alone.
  if (!std::isgreater(exponent, kBelowInt32) || !std::isless(exponent, kAboveInt32)) {
    watch.Fail(ErrorKind::EInvalidOp);
  }
  const auto whole = static_cast<std::int32_t>(exponent);
  if (exponent == whole) return RepeatedProducts(base, whole, watch);

  // A zero or negative base fails here, before its infinity or NaN goes any further.
  const long double ln = Ln(base);
  watch.Check(ln);
  const long double result = TwoToThe(exponent * ln * std::numbers::log2e_v<long double>);
  watch.Check(result);
  return result;
}

}  // namespace triliza
