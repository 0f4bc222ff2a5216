#include <algorithm>
#include <cstdint>
#include <numbers>
#include <optional>

#include "builtins/builtins.h"
#include "builtins/fault_watch.h"
#include "builtins/integer_square.h"
#include "builtins/ln.h"
#include "builtins/x87.h"

namespace triliza {

namespace {

// Steps between two looks at whether the product has settled: few enough that a product stuck
// on a denormal, where every step takes a microcode assist of about 300 ns, stops within
// microseconds; many enough that the look costs nothing beside the chain of products.
constexpr std::uint32_t kStepsPerLook = 32;

// A power of two beyond the whole extended range, denormals included: scaling further gives the
// same overflow or zero.
constexpr long double kScaleLimit = 1 << 16;

// The fields of 2.0.
constexpr extended::Bits kTwoFields{std::uint64_t{1} << 63, extended::kExponentBias + 1};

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

// e^(y × ln x), for a y with a fractional part. A zero base flags a division by zero and a
// negative one an invalid operation, in the logarithm; the infinity or NaN that follows goes
// through to the result without flagging anything else.
long double FractionalPower(long double base, long double y) {
  const long double ln = Ln(base);
  return TwoToThe(Unknown(y) * ln * std::numbers::log2e_v<long double>);
}

// Kept out of line, so that a square found with integers pays nothing for what this needs.
[[gnu::noinline]] long double WatchedPower(long double x, long double y) {
  long double base = x;
  const FaultWatch watch(base);
  // The exponent is read from its fields as it was passed, with integer operations only: the
  // products need not wait for it, and nothing is rounded.
  const extended::Bits bits = extended::BitsOf(y);
  const int binary_exponent = bits.biased_exponent() - extended::kExponentBias;
  long double result;
  if (binary_exponent < 0) {                 // |y| < 1, denormals included
    if (bits.significand == 0) return 1.0L;  // for every base
    result = FractionalPower(base, y);
  } else {
    // Whole parts that do not fit 32 bits fail, and so do an infinity and a NaN.
    if (binary_exponent > 31) watch.Fail(ErrorKind::EInvalidOp);
    const std::uint64_t whole = bits.significand >> (63 - binary_exponent);
    if (whole >= (bits.negative() ? 0x80000001u : 0x80000000u)) watch.Fail(ErrorKind::EInvalidOp);
    const auto steps = static_cast<std::uint32_t>(whole);
    if ((bits.significand << binary_exponent << 1) != 0) {
      result = FractionalPower(base, y);
    } else if (bits.negative()) {
      result = RepeatedProducts<true>(base, steps);
    } else {
      result = RepeatedProducts<false>(base, steps);
    }
  }
  watch.Check(result);
  return result;
}

}  // namespace

long double Power(long double x, long double y) {
  const extended::Bits bits = extended::BitsOf(y);
  // The square, the commonest whole power, is the product the x87 would give, found with no
  // x87 instruction at all: nothing to watch, where watching costs more than the product.
  if (bits.sign_exponent == kTwoFields.sign_exponent &&
      bits.significand == kTwoFields.significand) {
    if (const std::optional<long double> square = IntegerSquare(x)) return *square;
  }
  return WatchedPower(x, y);
}

}  // namespace triliza
