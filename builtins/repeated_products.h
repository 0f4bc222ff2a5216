// A whole power as the language defines it: 1 multiplied by the base (divided by it, for a
// negative exponent) once for each unit of the exponent, each product rounded before the next.
// Written once over the arithmetic, so that every arithmetic that rounds each product the same
// way gives the same bits and raises the same flags, the settling rule included.
#pragma once

#include <cstdint>

namespace triliza {

// Steps between two looks at whether the product has settled: few enough that a product stuck
// on a denormal, where every x87 step takes a microcode assist of about 300 ns, stops within
// microseconds; many enough that the look costs nothing beside the chain of products.
inline constexpr std::uint32_t kStepsPerLook = 32;

// `Arithmetic` has a type Value and, on it: One(); Step<kDivide>(value, base), the rounded
// product (or quotient); IsNaN(value) and SameMagnitude(a, b), as C++'s value != value and
// |a| == |b| (quiet comparisons); Negative(value), the sign bit; Negate(value), exact.
//
// The magnitude of the product never moves back, so a run of steps that leaves it where it was
// has settled: every further step only multiplies the sign by the base's, and a NaN stays as it
// is. The steps that remain are then not taken: with 2^31 of them, each a microcode assist on a
// denormal, they would take minutes.
template <bool kDivide, typename Arithmetic>
typename Arithmetic::Value RepeatedProducts(Arithmetic& arithmetic, typename Arithmetic::Value base,
                                            std::uint32_t steps) {
  using Value = typename Arithmetic::Value;
  Value product = arithmetic.One();
  while (steps >= kStepsPerLook) {
    const Value before = product;
    for (std::uint32_t step = 0; step < kStepsPerLook; ++step)
      product = arithmetic.template Step<kDivide>(product, base);
    steps -= kStepsPerLook;
    const bool nan = arithmetic.IsNaN(product);
    if (nan || arithmetic.SameMagnitude(product, before)) {
      const bool flips = !nan && arithmetic.Negative(base) && steps % 2 == 1;
      return flips ? arithmetic.Negate(product) : product;
    }
  }
  for (; steps > 0; --steps)
    product = arithmetic.template Step<kDivide>(product, base);
  return product;
}

}  // namespace triliza
