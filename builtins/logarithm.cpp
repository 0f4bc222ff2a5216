#include "builtins/logarithm.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "builtins/fixed_point.h"
#include "builtins/logarithm_table.h"
#include "langsupport/extended_steps.h"

namespace triliza {

namespace {

using wide::U128;

constexpr Extended kNegativeInfinity = Extended::FromFields(0xFFFF, extended::kIntegerBit);

// (ln(1 + z) - z + z^2/2) / z^3 = 1/3 - z/4 + z^2/5 - ..., in units of 2^-128, for z a sign and
// |z| = magnitude * 2^-72 < 2^-8. The terms from z^4/7 on (below 2^-34 together) are summed in
// 64 bits, the four before them in 128: each step c - z * (what follows) stays positive, and
// its error, multiplied by |z| at every step out, ends below 2^-90.
U128 SeriesAfterTheSquare(std::uint64_t magnitude, bool negative) {
  const auto& head = logarithm_table::kHead;
  // The tail's terms alternate in sign: a series in -z.
  const std::uint64_t value = fixed::SeriesTail(logarithm_table::kTail, magnitude, !negative);
  U128 wide_value =
      fixed::AddSigned(head.back(), fixed::ProductBits({0, value}, magnitude, 8), !negative);
  for (std::size_t k = head.size() - 1; k-- > 0;)
    wide_value =
        fixed::AddSigned(head[k], fixed::ProductBits(wide_value, magnitude, 72), !negative);
  return wide_value;
}

}  // namespace

Extended Ln(Extended x, ExtendedStatus& status) {
  const ExtendedClass kind = Classify(x);
  if (kind == ExtendedClass::Zero) {
    status.Raise(ExtendedFlag::ZeroDivide);
    return kNegativeInfinity;
  }
  if (x.negative() && !extended::IsNaN(kind)) {
    status.Raise(ExtendedFlag::Invalid);
    return kDefaultNaN;
  }
  if (const auto passed = extended::PassNonNumber(x, kind, status)) return *passed;
  if (extended::IsDenormal(kind)) status.Raise(ExtendedFlag::Denormal);

  // x = m * 2^e with m = significand / 2^63 in [1, 2); m goes to the cell whose centre
  // 1 + i/256 is nearest, whose reciprocal w has 9 bits after the point, so that z = m w - 1 is
  // a whole number of 2^-72, below 2^-8 in magnitude. From the cells near sqrt 2 on, m/2 and
  // e + 1 are used instead: ln x = e' ln 2 + L + ln(1 + z), with L = -ln(w * 2^(e' - e)).
  const extended::Normalized normalized = extended::Normalize(x);
  const auto i = static_cast<std::size_t>(((normalized.significand >> 54) + 1) / 2 - 256);
  const logarithm_table::Cell& cell = logarithm_table::kCells[i];
  const int exponent = normalized.exponent - extended::kExponentBias +
                       (i >= logarithm_table::kFirstHalvedCell ? 1 : 0);
  const U128 product = wide::MultiplyWide(normalized.significand, cell.reciprocal);  // m w 2^72
  // The sign of z is as good as random from call to call: all ones below 1, taken without a
  // branch.
  const std::uint64_t sign_mask = (product.high >> 8) - 1;
  const bool negative = (sign_mask & 1) != 0;
  const std::uint64_t magnitude = (product.low ^ sign_mask) - sign_mask;  // |z| 2^72
  const bool near_one = exponent == 0 && cell.ln == U128{};
  if (near_one && magnitude == 0) return Extended();  // ln 1 = +0, exact

  // ln(1 + z) = z (1 - z/2 + z^2 G): the factor in units of 2^-127, z/2 exactly, z^2 G (always
  // positive) rounded down with what it drops kept as a set lowest bit, so that a result whose
  // first terms fall on a rounding boundary rounds the way the rest of the series takes it.
  const U128 square = wide::MultiplyWide(magnitude, magnitude);  // z^2 2^144
  U128 factor =
      fixed::AddSigned({extended::kIntegerBit, 0}, {magnitude >> 10, magnitude << 54}, !negative);
  factor = wide::Add(factor,
                     wide::ShiftRightSticky(
                         fixed::ProductTop(square, SeriesAfterTheSquare(magnitude, negative)), 17));
  // |z| = (magnitude << shift) * 2^-(72 + shift); a zero z leaves a zero product.
  const int shift = std::countl_zero(magnitude | 1);
  const wide::U192 log1p = wide::MultiplyWide(factor, magnitude << shift);  // 2^(199 + shift)

  if (near_one) {
    // ln x = ln(1 + z) alone, kept relative to z however small it is.
    const int from = wide::BitLength(log1p) - 128;
    U128 significand = fixed::BitsFrom(log1p, from);
    significand.low |= 1;  // ln x is irrational: never exact
    return extended::RoundToExtended(negative, extended::kExponentBias + from - 72 - shift,
                                     significand, status);
  }
  // |ln x| >= 2^-9 here: the sum in units of 2^-113 keeps over 100 bits of it.
  const auto exponent_magnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
  U128 sum = fixed::AddSigned(
      cell.ln, fixed::ProductBits(logarithm_table::kLn2, exponent_magnitude, 15), exponent < 0);
  sum = fixed::AddSigned(sum, fixed::BitsFrom(log1p, 86 + shift), negative);
  const bool result_negative = fixed::IsNegative(sum);
  const U128 result_magnitude = result_negative ? fixed::Negated(sum) : sum;
  const int leading_zeros = wide::CountLeadingZeros(result_magnitude);
  U128 significand = wide::ShiftLeft(result_magnitude, leading_zeros);
  significand.low |= 1;
  return extended::RoundToExtended(result_negative, extended::kExponentBias + 14 - leading_zeros,
                                   significand, status);
}

}  // namespace triliza
