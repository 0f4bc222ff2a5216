#include <cstdint>

#include "builtins/builtins.h"
#include "builtins/fault_check.h"
#include "builtins/fractional_power.h"
#include "builtins/whole_power.h"

namespace triliza {

namespace {

// The fields of 2.0.
constexpr extended::Bits kTwoFields{std::uint64_t{1} << 63, extended::kExponentBias + 1};

// The x87 gives the bits and flags of the integer arithmetic, faster: x86 builds use it.
FlaggedPower WholePower(Extended base, std::uint32_t steps, bool divide) {
#if defined(__i386__) || defined(__x86_64__)
  return X87WholePower(base, steps, divide);
#else
  return IntegerWholePower(base, steps, divide);
#endif
}

// Kept out of line, so that a square found with integers pays nothing for what this needs.
[[gnu::noinline]] Extended GeneralPower(Extended x, Extended y) {
  // The exponent is read from its fields, with integer operations only: nothing is rounded.
  const extended::Bits bits = y.bits();
  const int binary_exponent = bits.biased_exponent() - extended::kExponentBias;
  if (binary_exponent < 0) {                         // |y| < 1, denormals included
    if (bits.significand == 0) return FromInt64(1);  // for every base
    return FractionalPower(x, y);
  }
  // Whole parts that do not fit 32 bits fail, and so do an infinity and a NaN.
  if (binary_exponent > 31) FailWith(ErrorKind::EInvalidOp);
  const std::uint64_t whole = bits.significand >> (63 - binary_exponent);
  if (whole >= (bits.negative() ? 0x80000001u : 0x80000000u)) FailWith(ErrorKind::EInvalidOp);
  if ((bits.significand << binary_exponent << 1) != 0) return FractionalPower(x, y);
  const FlaggedPower power = WholePower(x, static_cast<std::uint32_t>(whole), bits.negative());
  CheckFaults(power.status);
  return power.value;
}

}  // namespace

Extended Power(Extended x, Extended y) {
  // The square, the commonest whole power, is one product: 1.0 × x is x itself, NaNs quietened,
  // so x × x gives the bits and faults of the two products.
  if (y.bits() == kTwoFields) {
    ExtendedStatus status;
    const Extended square = Multiply(x, x, status);
    CheckFaults(status);
    return square;
  }
  return GeneralPower(x, y);
}

}  // namespace triliza
