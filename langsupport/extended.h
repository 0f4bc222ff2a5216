// The extended real as a value type of its own: the 80-bit format (a 64-bit significand with an
// explicit integer bit, a 15-bit exponent and a sign), with its arithmetic done in integer
// arithmetic, so that every machine gives the same bits, flags included. Each operation rounds
// once, to nearest with ties to even, at 64 bits, and treats every encoding as the x87 (the 387
// and later) does:
//
// - An unnormal, a pseudo-infinity or a pseudo-NaN is refused as an operand: the operation raises
//   Invalid and gives the default NaN, whatever the other operand is, a NaN included.
// - A NaN operand passes through, quietened; a signalling one raises Invalid. Of two NaNs the
//   one with the larger significand (as stored, so a quiet one before a signalling one) passes,
//   and of two with the same significand the positive one. Nothing else is raised: not even
//   Denormal for the other operand.
// - A denormal or pseudo-denormal operand raises Denormal (except for the dividend of a division
//   by zero) and is read with the smallest normal exponent; results are never pseudo-denormals.
// - Tininess is found after rounding: Underflow is raised when the result rounded to 64 bits with
//   an unbounded exponent lies below the smallest normal and the delivered result is inexact.
// - Overflow gives an infinity and raises Overflow and Inexact.
#pragma once

#include <bit>
#include <cstdint>

#include "langsupport/extended_bits.h"
#include "langsupport/extended_status.h"
#include "langsupport/wide_unsigned.h"

namespace triliza {

class Extended {
 public:
  constexpr Extended() = default;  // +0
  constexpr explicit Extended(extended::Bits bits) : bits_(bits) {}
  static constexpr Extended FromFields(std::uint16_t sign_exponent, std::uint64_t significand) {
    return Extended(extended::Bits{significand, sign_exponent});
  }

  constexpr extended::Bits bits() const { return bits_; }
  constexpr std::uint64_t significand() const { return bits_.significand; }
  constexpr std::uint16_t sign_exponent() const { return bits_.sign_exponent; }
  constexpr bool negative() const { return bits_.negative(); }
  constexpr int biased_exponent() const { return bits_.biased_exponent(); }

 private:
  extended::Bits bits_;
};

// What an encoding is to the arithmetic.
enum class ExtendedClass : std::uint8_t {
  Zero,
  Denormal,        // exponent 0, integer bit clear
  PseudoDenormal,  // exponent 0, integer bit set: read as the normal with exponent 1
  Normal,
  Infinity,
  QuietNaN,
  SignallingNaN,
  Unsupported,  // an unnormal, a pseudo-infinity or a pseudo-NaN: integer bit clear
};

constexpr ExtendedClass Classify(Extended x) {
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
  const std::uint64_t significand = x.significand();
  const bool integer_bit = (significand & kIntegerBit) != 0;
  switch (x.biased_exponent()) {
    case 0:
      if (significand == 0) return ExtendedClass::Zero;
      return integer_bit ? ExtendedClass::PseudoDenormal : ExtendedClass::Denormal;
    case extended::kMaxBiasedExponent:
      if (!integer_bit) return ExtendedClass::Unsupported;
      if (significand == kIntegerBit) return ExtendedClass::Infinity;
      return (significand & kQuietBit) != 0 ? ExtendedClass::QuietNaN
                                            : ExtendedClass::SignallingNaN;
    default:
      return integer_bit ? ExtendedClass::Normal : ExtendedClass::Unsupported;
  }
}

// The default NaN (the x87's "real indefinite"), what an invalid operation gives when no NaN
// operand passes through.
inline constexpr Extended kDefaultNaN = Extended::FromFields(0xFFFF, std::uint64_t{3} << 62);

// The sign changed or cleared: exact, and nothing is raised, whatever the encoding.
constexpr Extended Negate(Extended x) {
  return Extended::FromFields(static_cast<std::uint16_t>(x.sign_exponent() ^ 0x8000u),
                              x.significand());
}
constexpr Extended Abs(Extended x) {
  return Extended::FromFields(static_cast<std::uint16_t>(x.sign_exponent() & 0x7FFFu),
                              x.significand());
}

namespace extended {

// significand * 2^(exponent - kExponentBias - 127) rounded to nearest, ties to even, at 64 bits:
// a normal number, a denormal, a zero or an infinity, with the flags that rounding raises
// (Inexact, Underflow, Overflow). The significand's top bit is set; its lowest bit may stand for
// anything set below it. The exponent is the biased exponent a normal result would have, and
// may lie far outside the range.
Extended RoundToExtended(bool negative, int exponent, wide::U128 significand,
                         ExtendedStatus& status);

}  // namespace extended

namespace extended {

// The biased exponents of normal numbers, 1 to 0x7FFE: one less than such an exponent, taken
// unsigned, lies below this, and 0 wraps around to far above it.
inline constexpr unsigned kNormalExponents = kMaxBiasedExponent - 1;

// Whether a and b are both normal numbers, the case the inline operations work out themselves:
// integer bits set, exponents from 1 to 0x7FFE.
constexpr bool BothNormal(Extended a, Extended b) {
  return ((a.significand() & b.significand()) >> 63) != 0 &&
         static_cast<unsigned>(a.biased_exponent()) - 1 < kNormalExponents &&
         static_cast<unsigned>(b.biased_exponent()) - 1 < kNormalExponents;
}

}  // namespace extended

Extended Add(Extended a, Extended b, ExtendedStatus& status);
Extended Subtract(Extended a, Extended b, ExtendedStatus& status);

// Every product but that of two normal numbers whose rounded product is normal.
Extended MultiplyInGeneral(Extended a, Extended b, ExtendedStatus& status);

// The common case inline, a chain of products (a whole-exponent power) being the hottest
// arithmetic there is: two normal numbers. What the next product waits for is the significand
// alone, so its path is kept short: the product, a shift by its top bit, and the half carried
// in. The exponent, the sign and the flags are worked out beside that path. Every result that
// needs more (a tie, a carry out of the top, an overflow or an underflow) goes to the shared
// rounding with the product in full, so that the operands are not kept past the product: fewer
// values to hold, and none of them goes to memory in a caller's loop.
inline Extended Multiply(Extended a, Extended b, ExtendedStatus& status) {
  if (!extended::BothNormal(a, b)) return MultiplyInGeneral(a, b, status);
  const std::uint64_t x = a.significand();
  const std::uint64_t y = b.significand();
  const auto a_exponent = static_cast<unsigned>(a.biased_exponent());
  const auto b_exponent = static_cast<unsigned>(b.biased_exponent());
  const bool negative = a.negative() != b.negative();
  // The product lies in [2^126, 2^128): its top bit is bit 127 or 126, as good as at random, so
  // the 64 bits from it on are taken without a branch.
  const wide::U128 product = wide::MultiplyWide(x, y);
  const auto top = static_cast<unsigned>(product.high >> 63);
  const unsigned shift = top ^ 1;
  const wide::U128 normalized{(product.high << shift) | ((product.low >> 63) & shift),
                              product.low << shift};
  const std::uint64_t kept = normalized.high + (normalized.low >> 63);
  const unsigned exponent = a_exponent + b_exponent + top - extended::kExponentBias;
  // Below the normal exponents wraps around to above them.
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  if (normalized.low == kHalf || kept == 0 || exponent - 1 >= extended::kNormalExponents) {
    return extended::RoundToExtended(negative, static_cast<int>(exponent), normalized, status);
  }
  status.RaiseWhen(normalized.low != 0, ExtendedFlag::Inexact);
  return Extended::FromFields(static_cast<std::uint16_t>((negative ? 0x8000u : 0) | exponent),
                              kept);
}

// Every quotient but that of two normal numbers whose rounded quotient is normal.
Extended DivideInGeneral(Extended a, Extended b, ExtendedStatus& status);

// The common case inline, as for the product (a power to a negative whole exponent is a chain of
// quotients): two normal numbers, a normal result.
inline Extended Divide(Extended a, Extended b, ExtendedStatus& status) {
  if (!extended::BothNormal(a, b)) return DivideInGeneral(a, b, status);
  const std::uint64_t x = a.significand();
  const std::uint64_t y = b.significand();
  const auto a_exponent = static_cast<unsigned>(a.biased_exponent());
  const auto b_exponent = static_cast<unsigned>(b.biased_exponent());
  // x / y lies in (1/2, 2): scaled by 2^63, or by 2^64 when x is the smaller, the quotient's
  // whole part has 64 bits. Which one is as good as random, so it is chosen without a branch.
  const unsigned smaller = x < y ? 1 : 0;
  const unsigned shift = smaller ^ 1;
  std::uint64_t remainder = 0;
  const std::uint64_t quotient =
      wide::DivideWide(x >> shift, (x << 63) & (0 - std::uint64_t{shift}), y, remainder);
  // The remainder is never half the divisor (see DivideInGeneral): no ties. Nor does rounding
  // carry out of the top: x / y is at most 2 - 2^-63, or below 1 - 2^-64 for a smaller x.
  const std::uint64_t kept = quotient + static_cast<std::uint64_t>(remainder > y - remainder);
  const unsigned exponent = a_exponent + extended::kExponentBias - b_exponent - smaller;
  // An overflow or an underflow (which wraps around to above the normal exponents).
  if (exponent - 1 >= extended::kNormalExponents) return DivideInGeneral(a, b, status);
  status.RaiseWhen(remainder != 0, ExtendedFlag::Inexact);
  const unsigned sign = (a.sign_exponent() ^ b.sign_exponent()) & 0x8000u;
  return Extended::FromFields(static_cast<std::uint16_t>(sign | exponent), kept);
}

// x * 2^k, rounded once.
Extended Scale(Extended x, std::int32_t k, ExtendedStatus& status);

enum class Ordering : std::uint8_t { Less, Equal, Greater, Unordered };

// a against b; zeros of both signs are equal. A NaN or a refused encoding is unordered. The quiet
// comparison (C++'s == and != on the x87) raises Invalid only for a signalling NaN or a refused
// encoding; the ordered one (<, <=, >, >=) for any NaN as well. Denormal operands raise Denormal
// unless the other is a NaN.
Ordering CompareQuiet(Extended a, Extended b, ExtendedStatus& status);
Ordering CompareOrdered(Extended a, Extended b, ExtendedStatus& status);

enum class WholeRounding : std::uint8_t { Nearest, TowardZero };

// x rounded to a whole number, ties to even for Nearest; Inexact when that changed it. A zero
// result keeps x's sign; infinities stay as they are.
Extended RoundToWhole(Extended x, WholeRounding rounding, ExtendedStatus& status);

// x rounded to a whole number that fits 32 bits. A NaN, an infinity, a refused encoding or a
// whole number outside the 32-bit range raises Invalid (and only Invalid) and gives the "integer
// indefinite", INT32_MIN. A denormal raises no Denormal here.
std::int32_t ToInt32(Extended x, WholeRounding rounding, ExtendedStatus& status);

// Exact for every value.
constexpr Extended FromInt64(std::int64_t value) {
  if (value == 0) return Extended();
  const bool negative = value < 0;
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const int shift = std::countl_zero(magnitude);
  magnitude <<= shift;
  const int exponent = extended::kExponentBias + 63 - shift;
  return Extended::FromFields(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent),
                              magnitude);
}
constexpr Extended FromInt32(std::int32_t value) {
  return FromInt64(value);
}

}  // namespace triliza
