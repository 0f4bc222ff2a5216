#include "langsupport/builtins/angle_reduction.h"

#include <cstddef>
#include <cstdint>

#include "langsupport/builtins/extended_bits.h"

namespace triliza {

namespace {

// The first 256 bits of the fraction 2/π, most significant word first. The product of a 64-bit
// significand and these bits leaves over 190 exact bits below the binary point for every angle
// from π/4 to 2^63, while the nearest any such angle comes to a multiple of π/2 costs fewer than
// 130 of them.
constexpr std::uint32_t kTwoOverPi[8] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                         0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

// π/2 × 2^127, rounded to 128 bits, most significant word first.
constexpr std::uint32_t kHalfPi[4] = {0xC90FDAA2, 0x2168C234, 0xC4C6628B, 0x80DC1CD1};

// Just below π/4: smaller angles are their own remainder.
constexpr long double kQuarterPi = 0xC90FDAA22168C234p-64L;

constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;

// The 32 bits from bit `from` on of a little-endian array of words, zero outside it.
std::uint32_t WordAt(const std::uint32_t* words, int count, int from) {
  const int index = from >= 0 ? from / 32 : -((31 - from) / 32);
  const int offset = from - 32 * index;
  const auto word = [&](int i) -> std::uint64_t { return i >= 0 && i < count ? words[i] : 0; };
  const std::uint64_t pair = word(index) | word(index + 1) << 32;
  return static_cast<std::uint32_t>(pair >> offset);
}

// The 64 bits from bit `from` on.
std::uint64_t BitsAt(const std::uint32_t* words, int count, int from) {
  return WordAt(words, count, from) | static_cast<std::uint64_t>(WordAt(words, count, from + 32)) << 32;
}

// a × b for little-endian word arrays; the product has a_count + b_count words.
void Multiply(const std::uint32_t* a, int a_count, const std::uint32_t* b, int b_count,
              std::uint32_t* product) {
  for (int i = 0; i < a_count + b_count; ++i)
    product[i] = 0;
  for (int i = 0; i < a_count; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < b_count; ++j) {
      const std::uint64_t sum = static_cast<std::uint64_t>(a[i]) * b[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    product[i + b_count] = static_cast<std::uint32_t>(carry);
  }
}

// The little-endian words of a most-significant-first table.
template <std::size_t kCount>
void Reversed(const std::uint32_t (&table)[kCount], std::uint32_t* words) {
  for (std::size_t i = 0; i < kCount; ++i)
    words[i] = table[kCount - 1 - i];
}

}  // namespace

ReducedAngle ReduceByHalfPi(long double angle) {
  if (angle <= kQuarterPi) return {angle, 0.0L, 0};

  // angle × 2/π as a fixed-point number: the significand times the table, 2^(exponent - 256).
  const ExtendedFields fields = FieldsOf(angle);
  const int exponent = fields.biased_exponent() - kExponentBias - 63;  // -64 .. -1
  const std::uint32_t significand[2] = {static_cast<std::uint32_t>(fields.significand & kLow32),
                                        static_cast<std::uint32_t>(fields.significand >> 32)};
  std::uint32_t two_over_pi[8];
  Reversed(kTwoOverPi, two_over_pi);
  std::uint32_t product[10];
  Multiply(significand, 2, two_over_pi, 8, product);
  const int point = 256 - exponent;  // the bit worth 1

  unsigned quarter_turns = WordAt(product, 10, point) & 3u;
  // The 192 bits below the point, as little-endian words.
  std::uint32_t fraction[6];
  for (int word = 0; word < 6; ++word)
    fraction[word] = WordAt(product, 10, point - 192 + 32 * word);
  // From half a quarter turn on, the remainder is negative, against the next quarter turn.
  const bool negative = (fraction[5] & 0x80000000u) != 0;
  if (negative) {
    ++quarter_turns;
    std::uint64_t borrow = 0;
    for (std::uint32_t& word : fraction) {
      const std::uint64_t difference = 0 - static_cast<std::uint64_t>(word) - borrow;
      word = static_cast<std::uint32_t>(difference);
      borrow = (difference >> 32) != 0 ? 1 : 0;
    }
  }
  int leading = 0;
  for (int word = 5; word >= 0 && fraction[word] == 0; --word)
    leading += 32;
  if (leading == 192) return {0.0L, 0.0L, quarter_turns & 3u};
  leading += __builtin_clz(fraction[5 - leading / 32]);

  // The top 128 bits of the fraction, normalized, times π/2.
  std::uint32_t top[4];
  for (int word = 0; word < 4; ++word)
    top[word] = WordAt(fraction, 6, 64 - leading + 32 * word);
  std::uint32_t half_pi[4];
  Reversed(kHalfPi, half_pi);
  std::uint32_t remainder[8];
  Multiply(top, 4, half_pi, 4, remainder);
  // remainder = the fraction × π/2 × 2^(255 + leading); its top bit is bit 255 or 254.
  const int high_bit = (remainder[7] & 0x80000000u) != 0 ? 255 : 254;
  const std::uint64_t high = BitsAt(remainder, 8, high_bit - 63);
  const std::uint64_t low = BitsAt(remainder, 8, high_bit - 127);
  const int high_exponent = high_bit - 63 - 255 - leading;  // of high's last bit

  // high rounded to nearest, and what the rounding left over, with its sign.
  const bool round_up = (low >> 63) != 0;
  const std::uint64_t rounded = high + (round_up ? 1 : 0);
  const std::uint64_t left = round_up ? 0 - low : low;
  ReducedAngle result;
  result.quarter_turns = quarter_turns & 3u;
  result.high = rounded == 0 ? Normalized(negative, std::uint64_t{1} << 63, high_exponent + 1)
                             : Normalized(negative, rounded, high_exponent);
  result.low = left == 0 ? 0.0L : Normalized(negative != round_up, left, high_exponent - 64);
  return result;
}

}  // namespace triliza
