#include <cstdint>

#include "builtins/angle_reduction.h"
#include "builtins/builtins.h"
#include "builtins/fault_watch.h"
#include "builtins/x87.h"

namespace triliza {

namespace {

// 2π as stored for the reduction: significand 0xC90FDAA22168C23C, binary exponent 2.
constexpr long double kTwoPi = 0xC90FDAA22168C23Cp-61L;
constexpr int kReducedFromExponent = 63;

// A value carried as an unevaluated sum of two extended reals, about 128 significant bits. The
// processor's own fptan or fsincos after a reduction lands up to 2.7 units in the last place
// off (their rounded results are combined and rounded again); carried this way, the tangent
// is rounded once, at the end.
struct Pair {
  long double high;
  long double low;
};

// a + b exactly, as the rounded sum and what the rounding left over.
Pair Sum(long double a, long double b) {
  const long double sum = a + b;
  const long double b_part = sum - a;
  return {sum, (a - (sum - b_part)) + (b - b_part)};
}

// a × b exactly: each factor split into two halves of 32 bits, whose products are exact.
Pair Product(long double a, long double b) {
  constexpr long double kSplitter = 0x1p32L + 1;
  const auto split = [](long double v) {
    const long double scaled = kSplitter * v;
    const long double high = scaled - (scaled - v);
    return Pair{high, v - high};
  };
  const Pair x = split(a);
  const Pair y = split(b);
  const long double product = a * b;
  const long double error =
      ((x.high * y.high - product) + x.high * y.low + x.low * y.high) + x.low * y.low;
  return {product, error};
}

// n / d, rounded once, for pairs whose low part lies below the high part's last place. One
// division: the first quotient, from the reciprocal, may be a unit off; the exact remainder puts
// it right.
long double Quotient(Pair n, Pair d) {
  const long double reciprocal = 1.0L / d.high;
  const long double first = n.high * reciprocal;
  const Pair back = Product(first, d.high);
  const long double rest = ((n.high - back.high) - back.low + n.low - first * d.low) * reciprocal;
  return first + rest;
}

// tan(j/16) for j = 1 .. 13, each as the nearest extended real and what it leaves over.
constexpr Pair kTangentAt[13] = {
    {0x8.02abbc2a6f80419p-7L, 0x9.3be639057b0c681p-72L},
    {0x8.0abbd78a88d2702p-6L, 0xb.3eb70e5a9fe69fbp-72L},
    {0xc.2483788992b4048p-6L, 0xe.fcd2f809c28c589p-72L},
    {0x8.2bc2d21e262af32p-5L, -0xd.7fceed347ae85ep-71L},
    {0xa.56b8f6a8e71c48ep-5L, 0xe.f5374002d3abe16p-70L},
    {0xc.9896c2cdfc57e21p-5L, 0xc.4429057cff86b62p-70L},
    {0xe.f7a4f5559bd0a3dp-5L, -0xd.ce1766af6130d93p-70L},
    {0x8.bda7adf9a3a5219p-4L, -0x8.69b7f877dbbb337p-69L},
    {0xa.1645d074a9bcee8p-4L, -0xb.e9ba3cab4de8251p-71L},
    {0xb.8b3344ea0f77c17p-4L, 0xc.00c6684b52f2cdp-69L},
    {0xd.236595f35058ed6p-4L, 0xb.36269c41a4a9148p-69L},
    {0xe.e7d1b0887775f06p-4L, 0xc.266bb600b78dc68p-71L},
    {0x8.722155260f4feep-3L, 0xd.e44da5bc0e5ea5ap-68L},
};

// tan b for |b| <= 1/32: b itself plus the rest of the series, which is small enough beside b
// that plain extended arithmetic gives it to far below b's last place. The low part is not
// brought below the high part's last place.
Pair SmallTangent(long double high, long double low) {
  const long double square = high * high;
  const long double fourth = square * square;
  // The series in pairs of terms, which shortens the chain of dependent operations.
  const long double series = (1.0L / 3 + square * (2.0L / 15)) +
                             fourth * ((17.0L / 315 + square * (62.0L / 2835)) +
                                       fourth * (1382.0L / 155925 + square * (21844.0L / 6081075)));
  return {high, low + high * square * series};
}

// tan of quarter_turns × π/2 + high + low: tan(a + b) = (tan a + tan b) / (1 - tan a tan b) with
// a the nearest sixteenth, and -1/tan for an odd number of quarter turns.
long double TangentOf(const ReducedAngle& angle) {
  const bool negative = angle.high < 0;
  const long double high = negative ? -angle.high : angle.high;
  const long double low = negative ? -angle.low : angle.low;
  const bool odd = (angle.quarter_turns & 1u) != 0;
  const std::int32_t sixteenths = x87::NearestInteger(high * 16);
  Pair numerator;
  Pair denominator;
  if (sixteenths == 0) {
    const Pair u = SmallTangent(high, low);
    numerator = Sum(u.high, u.low);
    denominator = {1.0L, 0.0L};
  } else {
    const Pair t = kTangentAt[sixteenths - 1];
    // Exact: high lies within a factor of two of the sixteenth.
    const Pair u = SmallTangent(high - static_cast<long double>(sixteenths) / 16, low);
    const Pair sum = Sum(t.high, u.high);
    numerator = Sum(sum.high, sum.low + t.low + u.low);
    const Pair product = Product(t.high, u.high);
    const long double product_low = product.low + t.high * u.low + t.low * u.high;
    const Pair rest = Sum(1.0L, -product.high);
    denominator = Sum(rest.high, rest.low - product_low);
  }
  long double result;
  if (odd) {
    result = -Quotient(denominator, numerator);
  } else if (sixteenths == 0) {
    result = numerator.high + numerator.low;
  } else {
    result = Quotient(numerator, denominator);
  }
  return negative ? -result : result;
}

}  // namespace

Extended Tangent(Extended x) {
  long double angle = x87::ToLongDouble(x);
  const FaultWatch watch(angle);
  // The fields come from the argument itself: no x87 store needs reading back.
  extended::Bits fields = x.bits();
  long double result;
  const bool unnormal = fields.biased_exponent() != 0 && (fields.significand >> 63) == 0;
  if (fields.biased_exponent() == extended::kMaxBiasedExponent || unnormal) {
    // A NaN passes through quietly; an infinity is an invalid operation, and so is an encoding
    // the x87 refuses (no integer bit under a nonzero exponent), whose bits the reduction below
    // must never read.
    result = x87::NearestRemainder(angle, kTwoPi);
  } else {
    if (fields.biased_exponent() - extended::kExponentBias >= kReducedFromExponent) {
      angle = x87::NearestRemainder(angle, kTwoPi);
      fields = x87::BitsOf(angle);
    }
    const bool negative = fields.negative();
    fields.sign_exponent &= 0x7FFF;
    // Of the magnitude: a zero keeps its sign, and Tangent(-x) is -Tangent(x) exactly.
    result = TangentOf(ReduceByHalfPi(negative ? -angle : angle, fields));
    if (negative) result = -result;
  }
  watch.Check(result);
  return x87::FromLongDouble(result);
}

}  // namespace triliza
