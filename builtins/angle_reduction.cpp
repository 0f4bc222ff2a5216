#include "builtins/angle_reduction.h"

#include <array>
#include <bit>
#include <cstdint>

namespace triliza {

namespace {

using wide::U128;
using wide::U192;

// The first 256 bits of the fraction 2/π, as two 128-bit halves. Times a 64-bit significand, for
// every angle from π/4 to 2^63, they give the quarter turns exactly and the fraction of a
// quarter turn to within 2^-192; with π/2 to 128 bits, a remainder keeps well over 64
// significant bits even where it cancels 120 bits of its angle. The tests walk the angles
// nearest multiples of π/2.
constexpr U128 kTwoOverPiHigh = {0xA2F9836E4E441529, 0xFC2757D1F534DDC0};
constexpr U128 kTwoOverPiLow = {0xDB6295993C439041, 0xFE5163ABDEBBC561};

// π/2 × 2^127, rounded to 128 bits.
constexpr U128 kHalfPi = {0xC90FDAA22168C234, 0xC4C6628B80DC1CD1};

// π/4 rounded down to 64 bits, with the exponent of its integer bit: smaller angles are their
// own remainder.
constexpr std::uint64_t kQuarterPiSignificand = 0xC90FDAA22168C234;
constexpr int kQuarterPiExponent = -1;

}  // namespace

ReducedAngle ReduceByHalfPi(extended::Normalized angle) {
  const int angle_exponent = angle.exponent - extended::kExponentBias;
  if (angle_exponent < kQuarterPiExponent ||
      (angle_exponent == kQuarterPiExponent && angle.significand <= kQuarterPiSignificand)) {
    return {false, {angle.significand, 0}, angle_exponent, 0};
  }

  // angle × 2/π as a fixed-point number of 320 bits: the significand times the table, with
  // the bit worth 1 at `point`.
  const U192 low = wide::MultiplyWide(kTwoOverPiLow, angle.significand);
  const U192 high = wide::MultiplyWide(kTwoOverPiHigh, angle.significand);
  std::array<std::uint64_t, 5> product = {low[0], low[1], low[2], high[1], high[2]};
  std::uint64_t carry = 0;
  wide::AddCarrying(product[2], high[0], carry);
  std::uint64_t carry_up = 0;
  wide::AddCarrying(product[3], carry, carry_up);
  product[4] += carry_up;
  const int point = 256 + 63 - angle_exponent;  // 257 .. 320

  unsigned quarter_turns = static_cast<unsigned>(wide::BitsFrom(product, point) & 3u);
  // The 192 bits below the point, most significant word last.
  U192 fraction = {wide::BitsFrom(product, point - 192), wide::BitsFrom(product, point - 128),
                   wide::BitsFrom(product, point - 64)};
  // From half a quarter turn on, the remainder is negative, against the next quarter turn.
  const bool negative = (fraction[2] >> 63) != 0;
  if (negative) {
    ++quarter_turns;
    std::uint64_t borrow = 0;
    for (std::uint64_t& word : fraction) {
      const std::uint64_t difference = 0 - word - borrow;
      borrow = (word | borrow) != 0 ? 1 : 0;
      word = difference;
    }
  }
  const int bits = wide::BitLength(fraction);
  if (bits == 0) return {negative, {}, 0, quarter_turns & 3u};
  const int leading = 192 - bits;

  // The top 128 bits of the fraction, normalized (the fraction × 2^(128 + leading)), times π/2;
  // below the fraction's end, zeros.
  const U128 top = leading <= 64 ? U128{wide::BitsFrom(fraction, 128 - leading),
                                        wide::BitsFrom(fraction, 64 - leading)}
                                 : wide::ShiftLeft({fraction[1], fraction[0]}, leading - 64);
  const wide::U256 remainder = wide::MultiplyWide(top, kHalfPi);
  // remainder = the fraction × π/2 × 2^(255 + leading); its top bit is bit 255 or 254.
  const int high_bit = (remainder[3] >> 63) != 0 ? 255 : 254;
  ReducedAngle result;
  result.negative = negative;
  result.significand = {wide::BitsFrom(remainder, high_bit - 63),
                        wide::BitsFrom(remainder, high_bit - 127)};
  result.exponent = high_bit - 255 - leading;
  result.quarter_turns = quarter_turns & 3u;
  return result;
}

}  // namespace triliza
