#include "langsupport/eighteen_digits.h"

#include <array>
#include <bit>
#include <cstddef>

#include "langsupport/big_natural.h"

namespace triliza {

namespace {

constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000;

// ---- 128- and 192-bit unsigned arithmetic out of 64-bit words (no compiler extension) ----

struct U128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

// Words least significant first.
using U192 = std::array<std::uint64_t, 3>;

constexpr U128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow32 = 0xFFFF'FFFF;
  const std::uint64_t a_low = a & kLow32;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & kLow32;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t middle = (low_low >> 32) + (low_high & kLow32) + (high_low & kLow32);
  return {a_high * b_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
          (middle << 32) | (low_low & kLow32)};
}

constexpr U192 MultiplyWide(U128 a, std::uint64_t b) {
  const U128 low = MultiplyWide(a.low, b);
  const U128 high = MultiplyWide(a.high, b);
  const std::uint64_t middle = low.high + high.low;
  return {low.low, middle, high.high + (middle < low.high ? 1 : 0)};
}

// The 64 bits of `value` from bit `from` up; bits above the top count as zero.
constexpr std::uint64_t BitsFrom(const U192& value, int from) {
  const auto word = static_cast<std::size_t>(from / 64);
  const int shift = from % 64;
  if (word >= value.size()) return 0;
  std::uint64_t bits = value[word] >> shift;
  if (shift != 0 && word + 1 < value.size()) bits |= value[word + 1] << (64 - shift);
  return bits;
}

constexpr int BitLength(const U192& value) {
  for (std::size_t word = value.size(); word-- > 0;) {
    if (value[word] != 0) return static_cast<int>(64 * word + std::bit_width(value[word]));
  }
  return 0;
}

// ---- powers of five and ten ----

// 5^27 is the largest power of five below 2^63, so every power of ten up to 10^27 is exact as
// 5^n shifted left by n.
constexpr int kExactStep = 27;

constexpr std::array<std::uint64_t, kExactStep + 1> kPowersOfFive = [] {
  std::array<std::uint64_t, kExactStep + 1> powers{};
  powers[0] = 1;
  for (std::size_t n = 1; n < powers.size(); ++n)
    powers[n] = powers[n - 1] * 5;
  return powers;
}();

// 10^-(27 (i + 1)) as mantissa * 2^-shift, the mantissa in [2^127, 2^128). Each entry is the
// previous one times the first, cut to 128 bits: an entry never lies above the exact value and
// entry i lies below it by less than (i + 1) * 2^-126 of it.
struct Reciprocal {
  U128 mantissa;
  int shift = 0;
};

// Enough entries for the largest extended real: under 10^4933, so at most 10^-4915 is needed.
constexpr int kReciprocals = 183;

// floor(2^190 / 5^27), which is 10^-27 * 2^217, by long division.
constexpr Reciprocal ReciprocalOfTenTo27() {
  const std::uint64_t divisor = kPowersOfFive[kExactStep];
  U128 quotient;
  std::uint64_t remainder = 0;
  for (int bit = 190; bit >= 0; --bit) {
    remainder = 2 * remainder + (bit == 190 ? 1 : 0);
    quotient = {(quotient.high << 1) | (quotient.low >> 63), quotient.low << 1};
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient.low |= 1;
    }
  }
  return {quotient, 217};
}

// Adds `addend` to `word`, counting the carry out of it into the next word's `carry`.
constexpr void AddCarrying(std::uint64_t& word, std::uint64_t addend, std::uint64_t& carry) {
  word += addend;
  carry += word < addend ? 1 : 0;
}

// The top 128 bits of a * b, both in [2^127, 2^128), and how far they were shifted down.
constexpr Reciprocal MultiplyNormalized(const Reciprocal& a, const Reciprocal& b) {
  const U128 low_low = MultiplyWide(a.mantissa.low, b.mantissa.low);
  const U128 low_high = MultiplyWide(a.mantissa.low, b.mantissa.high);
  const U128 high_low = MultiplyWide(a.mantissa.high, b.mantissa.low);
  const U128 high_high = MultiplyWide(a.mantissa.high, b.mantissa.high);
  // Words 1 to 3 of the 256-bit product; word 0 only ever carries into word 1 through its top.
  std::uint64_t word1 = low_low.high;
  std::uint64_t carry2 = 0;
  AddCarrying(word1, low_high.low, carry2);
  AddCarrying(word1, high_low.low, carry2);
  std::uint64_t word2 = high_high.low;
  std::uint64_t carry3 = 0;
  AddCarrying(word2, low_high.high, carry3);
  AddCarrying(word2, high_low.high, carry3);
  AddCarrying(word2, carry2, carry3);
  const std::uint64_t word3 = high_high.high + carry3;
  const int shift = a.shift + b.shift - 128;
  if ((word3 >> 63) != 0) return {{word3, word2}, shift};
  return {{(word3 << 1) | (word2 >> 63), (word2 << 1) | (word1 >> 63)}, shift + 1};
}

constexpr std::array<Reciprocal, kReciprocals> kReciprocalsOfTen = [] {
  std::array<Reciprocal, kReciprocals> table{};
  table[0] = ReciprocalOfTenTo27();
  for (std::size_t i = 1; i < table.size(); ++i)
    table[i] = MultiplyNormalized(table[i - 1], table[0]);
  return table;
}();

// floor(n log10(2)) for n from -33 to 16383. The constant, log10(2) * 2^32 rounded down, is low
// by under 6.4e-11, so n times it is low by under 1.1e-6; in that range n log10(2) never comes
// closer than 4e-5 above a whole number (n = 15437 comes closest), so the floor is always right.
constexpr int FloorLog10OfPowerOfTwo(int n) {
  return static_cast<int>((static_cast<std::int64_t>(n) * 1'292'913'986) >> 32);
}

// ---- the value scaled to 18 digits before the point ----

// floor(value * 10^k) and whether rounding to nearest, ties to even, takes it one up.
struct Scaled {
  std::uint64_t whole = 0;
  bool round_up = false;
};

// k from 0 to 27: value * 5^k fits 128 bits exactly, and a shift right by at least 3 (the result
// lies below 2^61) leaves the whole part and the exact remainder.
Scaled ScaleUp(std::uint64_t significand, int binary_exponent, int k) {
  const U128 product = MultiplyWide(significand, kPowersOfFive[static_cast<std::size_t>(k)]);
  const int shift = -(binary_exponent + k);
  Scaled scaled;
  std::uint64_t remainder_high = 0;
  std::uint64_t remainder_low = 0;
  std::uint64_t half_high = 0;
  std::uint64_t half_low = 0;
  if (shift < 64) {
    scaled.whole = (product.low >> shift) | (product.high << (64 - shift));
    remainder_low = product.low & ((std::uint64_t{1} << shift) - 1);
    half_low = std::uint64_t{1} << (shift - 1);
  } else {
    scaled.whole = product.high >> (shift - 64);
    remainder_high = product.high & ((std::uint64_t{1} << (shift - 64)) - 1);
    remainder_low = product.low;
    if (shift == 64) {
      half_low = std::uint64_t{1} << 63;
    } else {
      half_high = std::uint64_t{1} << (shift - 65);
    }
  }
  const bool above = remainder_high != half_high ? remainder_high > half_high
                                                 : remainder_low > half_low;
  const bool tie = remainder_high == half_high && remainder_low == half_low;
  scaled.round_up = above || (tie && (scaled.whole & 1) != 0);
  return scaled;
}

// Whether value * 10^-k_down lies above whole + 1/2 (1), on it (0) or below it (-1), exactly:
// significand * 2^(e + 1) against (2 whole + 1) * 5^k * 2^k.
int CompareWithMidpoint(std::uint64_t significand, int binary_exponent, int k_down,
                        std::uint64_t whole) {
  BigNatural value(significand);
  BigNatural midpoint(2 * whole + 1);
  midpoint.MultiplyByPowerOfFive(k_down);
  const int twos = binary_exponent + 1 - k_down;
  if (twos >= 0) {
    value.ShiftLeft(twos);
  } else {
    midpoint.ShiftLeft(-twos);
  }
  return Compare(value, midpoint);
}

// k_down from 1 up: value * 10^-k_down from the 128-bit reciprocal, whose error (under 2^-118
// relative, so under 2^-57 for a result below 2^61) can only matter within 2^-54 of a midpoint;
// there the exact comparison decides.
Scaled ScaleDown(std::uint64_t significand, int binary_exponent, int k_down, MidpointCheck check) {
  // 10^-k_down = 10^-(27 steps) * 10^up, 10^up exact as 5^up * 2^up.
  const int steps = (k_down + kExactStep - 1) / kExactStep;
  const int up = steps * kExactStep - k_down;
  const Reciprocal& reciprocal = kReciprocalsOfTen[static_cast<std::size_t>(steps - 1)];
  const U192 scaled_reciprocal =
      MultiplyWide(reciprocal.mantissa, kPowersOfFive[static_cast<std::size_t>(up)]);
  const int top = BitLength(scaled_reciprocal);
  const U128 factor{BitsFrom(scaled_reciprocal, top - 64), BitsFrom(scaled_reciprocal, top - 128)};
  // value * 10^-k_down ~= significand * factor * 2^-shift
  const int shift = reciprocal.shift - up - (top - 128) - binary_exponent;
  const U192 product = MultiplyWide(factor, significand);
  Scaled scaled;
  scaled.whole = BitsFrom(product, shift);
  const std::uint64_t fraction = BitsFrom(product, shift - 64);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  constexpr std::uint64_t kDoubt = std::uint64_t{1} << 10;  // 2^-54 in units of the fraction
  const std::uint64_t distance = fraction > kHalf ? fraction - kHalf : kHalf - fraction;
  if (check == MidpointCheck::WhenNeeded && distance > kDoubt) {
    scaled.round_up = fraction > kHalf;
    return scaled;
  }
  const int side = CompareWithMidpoint(significand, binary_exponent, k_down, scaled.whole);
  scaled.round_up = side > 0 || (side == 0 && (scaled.whole & 1) != 0);
  return scaled;
}

}  // namespace

EighteenDigits RoundToEighteenDigits(std::uint64_t significand, int binary_exponent,
                                     MidpointCheck check) {
  // The value lies in [2^(e + 63), 2^(e + 64)), so its first digit is at 10^guess or one above.
  int exponent = FloorLog10OfPowerOfTwo(binary_exponent + 63);
  for (;;) {
    const int k = 17 - exponent;
    const Scaled scaled = k >= 0 ? ScaleUp(significand, binary_exponent, k)
                                 : ScaleDown(significand, binary_exponent, -k, check);
    if (scaled.whole >= kTenTo18) {
      ++exponent;  // the guess was one too low: 19 digits before the point
      continue;
    }
    const std::uint64_t digits = scaled.whole + (scaled.round_up ? 1 : 0);
    if (digits == kTenTo18) return {kTenTo17, exponent + 1};  // 99...9.5 and up
    return {digits, exponent};
  }
}

}  // namespace triliza
