#include "builtins/power_of_two.h"

#include <cstddef>
#include <cstdint>

#include "builtins/fixed_point.h"
#include "builtins/power_of_two_table.h"
#include "langsupport/extended_steps.h"

namespace triliza {

namespace {

using wide::U128;

constexpr Extended kOne = Extended::FromFields(extended::kExponentBias, extended::kIntegerBit);

// |t| in units of 2^-112 from its significand and its exponent e (|t| = significand *
// 2^(e - 63)): exact from 2^-49 on, and from 2^15 on (where 2^t overflows or underflows
// whatever t is) 24576 stands for it.
U128 FixedMagnitude(std::uint64_t significand, int e) {
  if (e >= 15) return {std::uint64_t{3} << 61, 0};
  if (e >= -49) return wide::ShiftLeft({0, significand}, e + 49);
  return {0, e >= -112 ? significand >> (-49 - e) : 0};
}

// 2^g - 1 for g = magnitude * 2^-72 with its sign, |g| <= 2^-9, in units of 2^-128 as a
// magnitude of the same sign as g: g (ln 2 + g (ln^2 2/2 + g (ln^3 2/6 + g S))), with S, the
// terms from ln^4 2/24 on (below 2^-42 of the whole), in 64 bits and the rest in 128. Every
// step stays positive, and its error, multiplied by |g| at every step out, ends below 2^-100.
U128 PowerMinusOne(std::uint64_t magnitude, bool negative) {
  const auto& head = power_of_two_table::kHead;
  const std::uint64_t value =  // units of 2^-70
      fixed::SeriesTail(power_of_two_table::kTail, magnitude, negative);
  U128 wide_value =
      fixed::AddSigned(head.back(), fixed::ProductBits({0, value}, magnitude, 14), negative);
  for (std::size_t k = head.size() - 1; k-- > 0;)
    wide_value = fixed::AddSigned(head[k], fixed::ProductBits(wide_value, magnitude, 72), negative);
  return fixed::ProductBits(wide_value, magnitude, 72);
}

}  // namespace

Extended TwoToThe(Extended t, ExtendedStatus& status) {
  const ExtendedClass kind = Classify(t);
  if (kind == ExtendedClass::Zero) return kOne;
  if (kind == ExtendedClass::Infinity) return t.negative() ? Extended() : t;
  if (const auto passed = extended::PassNonNumber(t, kind, status)) return *passed;
  if (extended::IsDenormal(kind)) status.Raise(ExtendedFlag::Denormal);

  const extended::Normalized normalized = extended::Normalize(t);
  const int e = normalized.exponent - extended::kExponentBias;  // |t| = significand 2^(e - 63)
  U128 fixed_t = FixedMagnitude(normalized.significand, e);
  if (t.negative()) fixed_t = fixed::Negated(fixed_t);

  // t = k + j/256 + g: n = 256 k + j the whole number nearest 256 t (halves up), and
  // g = t - n/256 in [-2^-9, 2^-9) as g_high 2^-72 + g_low 2^-112, g_low >= 0.
  const U128 biased = wide::Add(fixed_t, {std::uint64_t{1} << 39, 0});  // + 2^103, half of 2^-8
  const std::int64_t nearest = static_cast<std::int64_t>(biased.high) >> 40;
  const auto k = static_cast<int>(nearest >> 8);
  const auto j = static_cast<std::size_t>(nearest & 255);
  const auto g_high =
      static_cast<std::int64_t>(((biased.high << 24) | (biased.low >> 40)) ^ extended::kIntegerBit);
  const std::uint64_t g_low = biased.low & ((std::uint64_t{1} << 40) - 1);

  // 2^g = (1 + w)(1 + d) with 2^g_high = 1 + w and d = g_low 2^-112 ln 2 < 2^-72, whose own
  // square is below what counts; all three in units of 2^-128.
  // The sign of g is as good as random from call to call: all ones for a negative g, taken
  // without a branch.
  const auto sign_mask = static_cast<std::uint64_t>(g_high >> 63);
  const bool negative = (sign_mask & 1) != 0;
  const std::uint64_t g_magnitude = (static_cast<std::uint64_t>(g_high) ^ sign_mask) - sign_mask;
  const U128 w = PowerMinusOne(g_magnitude, negative);
  const std::uint64_t d = fixed::ProductBits({0, power_of_two_table::kLn2}, g_low, 48).low;
  const std::uint64_t w_d = wide::MultiplyWide(d, w.high).high;
  const U128 power_minus_one =
      wide::Add(negative ? fixed::Negated(w) : w, {0, negative ? d - w_d : d + w_d});

  // 2^(j/256 + g) = P + P (2^g - 1), units of 2^-127, in [1 - 2^-9, 2).
  const U128& power = power_of_two_table::kPowers[j];
  const bool below = fixed::IsNegative(power_minus_one);
  U128 significand = fixed::AddSigned(
      power, fixed::ProductTop(power, below ? fixed::Negated(power_minus_one) : power_minus_one),
      below);
  int exponent = extended::kExponentBias + k;
  if ((significand.high >> 63) == 0) {  // below 1
    significand = wide::ShiftLeft(significand, 1);
    --exponent;
  }
  // 2^t is irrational unless t is a whole number.
  const bool whole = j == 0 && g_high == 0 && g_low == 0 && e >= -49;
  if (!whole) significand.low |= 1;
  return extended::RoundToExtended(false, exponent, significand, status);
}

}  // namespace triliza
