#include "builtins/whole_power.h"

#include "builtins/repeated_products.h"

namespace triliza {

namespace {

// The arithmetic of langsupport/extended.h, its flags gathered in one status. The looks at the
// product compare as the x87's quiet comparison does, so that they raise what it raises
// (Denormal for a denormal product).
struct IntegerArithmetic {
  using Value = Extended;
  ExtendedStatus status;

  static Extended One() { return FromInt64(1); }
  template <bool kDivide>
  Extended Step(Extended value, Extended base) {
    return kDivide ? Divide(value, base, status) : Multiply(value, base, status);
  }
  bool IsNaN(Extended value) { return CompareQuiet(value, value, status) == Ordering::Unordered; }
  bool SameMagnitude(Extended a, Extended b) {
    return CompareQuiet(Abs(a), Abs(b), status) == Ordering::Equal;
  }
  static bool Negative(Extended value) { return value.negative(); }
  static Extended Negate(Extended value) { return triliza::Negate(value); }
};

}  // namespace

FlaggedPower IntegerWholePower(Extended base, std::uint32_t steps, bool divide) {
  IntegerArithmetic arithmetic;
  const Extended value = divide ? RepeatedProducts<true>(arithmetic, base, steps)
                                : RepeatedProducts<false>(arithmetic, base, steps);
  return {value, arithmetic.status};
}

}  // namespace triliza
