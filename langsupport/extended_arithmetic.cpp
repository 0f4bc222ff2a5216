#include <bit>
#include <cstdint>

#include "langsupport/extended.h"
#include "langsupport/extended_steps.h"
#include "langsupport/wide_unsigned.h"

namespace triliza {

namespace {

using extended::IsDenormal;
using extended::IsNaN;
using extended::kExponentBias;
using extended::kIntegerBit;
using extended::kMaxBiasedExponent;
using wide::U128;

constexpr std::uint16_t SignBit(bool negative) {
  return negative ? 0x8000 : 0;
}

constexpr Extended Zero(bool negative) {
  return Extended::FromFields(SignBit(negative), 0);
}

constexpr Extended Infinity(bool negative) {
  return Extended::FromFields(SignBit(negative) | kMaxBiasedExponent, kIntegerBit);
}

// The rules every operation on two operands starts with: a refused encoding gives the default
// NaN, a NaN passes through, and only then does a denormal operand count.
struct Operands {
  ExtendedClass a;
  ExtendedClass b;
};

// Whether the operands decided the result alone; otherwise Denormal is raised as they ask.
bool Screen(Extended a, Extended b, const Operands& kinds, Extended& result,
            ExtendedStatus& status) {
  if (kinds.a == ExtendedClass::Unsupported || kinds.b == ExtendedClass::Unsupported) {
    status.Raise(ExtendedFlag::Invalid);
    result = kDefaultNaN;
    return true;
  }
  if (IsNaN(kinds.a) || IsNaN(kinds.b)) {
    result = extended::PassNaN(a, kinds.a, b, kinds.b, status);
    return true;
  }
  return false;
}

void RaiseDenormal(const Operands& kinds, ExtendedStatus& status) {
  if (IsDenormal(kinds.a) || IsDenormal(kinds.b)) status.Raise(ExtendedFlag::Denormal);
}

// a + b, with b's sign taken as `b_negative` (flipped for a subtraction).
Extended Sum(Extended a, Extended b, bool b_negative, ExtendedStatus& status) {
  const Operands kinds{Classify(a), Classify(b)};
  Extended result;
  if (Screen(a, b, kinds, result, status)) return result;
  RaiseDenormal(kinds, status);
  const bool a_negative = a.negative();
  if (kinds.a == ExtendedClass::Infinity || kinds.b == ExtendedClass::Infinity) {
    if (kinds.a == kinds.b && a_negative != b_negative) {
      status.Raise(ExtendedFlag::Invalid);
      return kDefaultNaN;
    }
    return kinds.a == ExtendedClass::Infinity ? a : Infinity(b_negative);
  }
  if (kinds.a == ExtendedClass::Zero && kinds.b == ExtendedClass::Zero) {
    return Zero(a_negative && b_negative);  // to nearest: -0 only for -0 + -0
  }
  // Denormals (and zeros) as they are, with the smallest normal exponent: the sum of two of them
  // needs no normalizing to be exact.
  struct Term {
    bool negative;
    int exponent;
    std::uint64_t significand;
  };
  Term larger{a_negative, a.biased_exponent() == 0 ? 1 : a.biased_exponent(), a.significand()};
  Term smaller{b_negative, b.biased_exponent() == 0 ? 1 : b.biased_exponent(), b.significand()};
  if (smaller.exponent > larger.exponent ||
      (smaller.exponent == larger.exponent && smaller.significand > larger.significand)) {
    const Term swap = larger;
    larger = smaller;
    smaller = swap;
  }
  const U128 big{larger.significand, 0};
  const U128 little =
      wide::ShiftRightSticky(U128{smaller.significand, 0}, larger.exponent - smaller.exponent);
  int exponent = larger.exponent;  // with bit 127 of the sum as the integer bit
  U128 sum;
  if (larger.negative == smaller.negative) {
    sum = wide::Add(big, little);
    if (wide::Less(sum, big)) {  // carried out of bit 127
      sum = wide::ShiftRightSticky(sum, 1);
      sum.high |= kIntegerBit;
      ++exponent;
    }
  } else {
    sum = wide::Subtract(big, little);
    if (sum.high == 0 && sum.low == 0) return Zero(false);  // to nearest: x - x is +0
  }
  const int shift = wide::CountLeadingZeros(sum);
  return extended::RoundToExtended(larger.negative, exponent - shift, wide::ShiftLeft(sum, shift),
                                   status);
}

}  // namespace

Extended Add(Extended a, Extended b, ExtendedStatus& status) {
  return Sum(a, b, b.negative(), status);
}

Extended Subtract(Extended a, Extended b, ExtendedStatus& status) {
  // A NaN b passes with its own sign: the flipped sign only counts for numbers.
  const ExtendedClass kind = Classify(b);
  if (IsNaN(kind) || kind == ExtendedClass::Unsupported) return Sum(a, b, b.negative(), status);
  return Sum(a, b, !b.negative(), status);
}

Extended MultiplyInGeneral(Extended a, Extended b, ExtendedStatus& status) {
  const Operands kinds{Classify(a), Classify(b)};
  Extended result;
  if (Screen(a, b, kinds, result, status)) return result;
  RaiseDenormal(kinds, status);
  const bool negative = a.negative() != b.negative();
  const bool a_infinite = kinds.a == ExtendedClass::Infinity;
  const bool b_infinite = kinds.b == ExtendedClass::Infinity;
  const bool a_zero = kinds.a == ExtendedClass::Zero;
  const bool b_zero = kinds.b == ExtendedClass::Zero;
  if (a_infinite || b_infinite) {
    if (a_zero || b_zero) {
      status.Raise(ExtendedFlag::Invalid);
      return kDefaultNaN;
    }
    return Infinity(negative);
  }
  if (a_zero || b_zero) return Zero(negative);
  const extended::Normalized x = extended::Normalize(a);
  const extended::Normalized y = extended::Normalize(b);
  U128 product = wide::MultiplyWide(x.significand, y.significand);
  // The product lies in [2^126, 2^128).
  int exponent = x.exponent + y.exponent - kExponentBias + 1;
  if ((product.high >> 63) == 0) {
    product = wide::ShiftLeft(product, 1);
    --exponent;
  }
  return extended::RoundToExtended(negative, exponent, product, status);
}

Extended DivideInGeneral(Extended a, Extended b, ExtendedStatus& status) {
  const Operands kinds{Classify(a), Classify(b)};
  Extended result;
  if (Screen(a, b, kinds, result, status)) return result;
  const bool negative = a.negative() != b.negative();
  const bool a_infinite = kinds.a == ExtendedClass::Infinity;
  const bool b_infinite = kinds.b == ExtendedClass::Infinity;
  const bool a_zero = kinds.a == ExtendedClass::Zero;
  const bool b_zero = kinds.b == ExtendedClass::Zero;
  if ((a_zero && b_zero) || (a_infinite && b_infinite)) {
    status.Raise(ExtendedFlag::Invalid);
    return kDefaultNaN;
  }
  if (b_zero) {
    // Found before the operands are read: a denormal dividend raises nothing more.
    if (!a_infinite) status.Raise(ExtendedFlag::ZeroDivide);
    return Infinity(negative);
  }
  RaiseDenormal(kinds, status);
  if (a_infinite) return Infinity(negative);
  if (a_zero || b_infinite) return Zero(negative);
  const extended::Normalized x = extended::Normalize(a);
  const extended::Normalized y = extended::Normalize(b);
  // The quotient's 64 bits from the integer bit down: x / y in [1/2, 2) scaled into [2^63, 2^64).
  int exponent = x.exponent - y.exponent + kExponentBias;
  std::uint64_t remainder = 0;
  std::uint64_t quotient;
  if (x.significand >= y.significand) {
    quotient = wide::DivideWide(x.significand >> 1, x.significand << 63, y.significand, remainder);
  } else {
    quotient = wide::DivideWide(x.significand, 0, y.significand, remainder);
    --exponent;
  }
  // Below the quotient, the remainder against the divisor tells all that rounding needs: under
  // or over half, and whether anything at all. It is never exactly half: that would make
  // x * 2^n = y * (2 quotient + 1), whose odd part, of 65 bits or more, x's cannot match.
  std::uint64_t below = 0;
  if (remainder != 0) below = remainder > y.significand - remainder ? kIntegerBit | 1 : 1;
  return extended::RoundToExtended(negative, exponent, U128{quotient, below}, status);
}

Extended Scale(Extended x, std::int32_t k, ExtendedStatus& status) {
  const ExtendedClass kind = Classify(x);
  if (const auto passed = extended::PassNonNumber(x, kind, status)) return *passed;
  RaiseDenormal({kind, kind}, status);
  const extended::Normalized value = extended::Normalize(x);
  // Far beyond either end of the range, a further power of two changes nothing.
  constexpr std::int32_t kLimit = 1 << 17;
  const std::int32_t scale = k < -kLimit ? -kLimit : (k > kLimit ? kLimit : k);
  return extended::RoundToExtended(x.negative(), value.exponent + scale, U128{value.significand, 0},
                                   status);
}

}  // namespace triliza
