#include "builtins/angle_reduction.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace triliza {

namespace {

// The first 256 bits of the fraction 2/π, most significant word first. Times a 64-bit
// significand, for every angle from π/4 to 2^63, they give the quarter turns exactly and the
// fraction of a quarter turn to within 2^-192; with π/2 to 128 bits, a remainder keeps well over
// 64 significant bits even where it cancels 120 bits of its angle. The tests walk the angles
// nearest multiples of π/2.
constexpr std::uint32_t kTwoOverPi[8] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                         0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

// π/2 × 2^127, rounded to 128 bits, most significant word first.
constexpr std::uint32_t kHalfPi[4] = {0xC90FDAA2, 0x2168C234, 0xC4C6628B, 0x80DC1CD1};

// π/4 rounded down to 64 bits, with the exponent of its integer bit: smaller angles are their
// own remainder.
constexpr std::uint64_t kQuarterPiSignificand = 0xC90FDAA22168C234;
constexpr int kQuarterPiExponent = -1;

constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;

// A little-endian number of kWords 32-bit words with kPad zero words on either side, so that
// bits a little outside it read as zero without a test.
template <int kWords, int kPad = 4>
struct Words {
  std::uint32_t padded[static_cast<std::size_t>(kWords + 2 * kPad)] = {};

  std::uint32_t& operator[](int i) { return padded[i + kPad]; }
  std::uint32_t operator[](int i) const { return padded[i + kPad]; }

  // The 32 bits from bit `from` on, for -32 × kPad <= from < 32 × (kWords + kPad - 1).
  std::uint32_t WordAt(int from) const {
    const int biased = from + 32 * kPad;
    const int index = biased / 32;
    const std::uint64_t pair = padded[index] | static_cast<std::uint64_t>(padded[index + 1]) << 32;
    return static_cast<std::uint32_t>(pair >> (biased % 32));
  }
  std::uint64_t BitsAt(int from) const {
    return WordAt(from) | static_cast<std::uint64_t>(WordAt(from + 32)) << 32;
  }
};

template <std::size_t kWords>
constexpr Words<static_cast<int>(kWords)> FromMostSignificantFirst(
    const std::uint32_t (&table)[kWords]) {
  Words<static_cast<int>(kWords)> words;
  for (std::size_t i = 0; i < kWords; ++i)
    words.padded[i + 4] = table[kWords - 1 - i];
  return words;
}

constexpr Words<8> kTwoOverPiWords = FromMostSignificantFirst(kTwoOverPi);
constexpr Words<4> kHalfPiWords = FromMostSignificantFirst(kHalfPi);

// a × b, every word of it.
template <int kA, int kB>
Words<kA + kB> Product(const Words<kA>& a, const Words<kB>& b) {
  Words<kA + kB> product;
#pragma GCC unroll 8
  for (int i = 0; i < kA; ++i) {
    std::uint64_t carry = 0;
#pragma GCC unroll 8
    for (int j = 0; j < kB; ++j) {
      const std::uint64_t sum = static_cast<std::uint64_t>(a[i]) * b[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    product[i + kB] = static_cast<std::uint32_t>(carry);
  }
  return product;
}

}  // namespace

ReducedAngle ReduceByHalfPi(extended::Normalized angle) {
  const int angle_exponent = angle.exponent - extended::kExponentBias;
  if (angle_exponent < kQuarterPiExponent ||
      (angle_exponent == kQuarterPiExponent && angle.significand <= kQuarterPiSignificand)) {
    return {false, {angle.significand, 0}, angle_exponent, 0};
  }

  // angle × 2/π as a fixed-point number: the significand times the table, 2^(exponent - 256).
  const int exponent = angle_exponent - 63;  // -64 .. -1
  Words<2> significand;
  significand[0] = static_cast<std::uint32_t>(angle.significand & kLow32);
  significand[1] = static_cast<std::uint32_t>(angle.significand >> 32);
  const Words<10> product = Product(significand, kTwoOverPiWords);
  const int point = 256 - exponent;  // the bit worth 1

  unsigned quarter_turns = product.WordAt(point) & 3u;
  // The 192 bits below the point.
  Words<6> fraction;
  for (int word = 0; word < 6; ++word)
    fraction[word] = product.WordAt(point - 192 + 32 * word);
  // From half a quarter turn on, the remainder is negative, against the next quarter turn.
  const bool negative = (fraction[5] & 0x80000000u) != 0;
  if (negative) {
    ++quarter_turns;
    std::uint64_t borrow = 0;
    for (int word = 0; word < 6; ++word) {
      const std::uint64_t difference = 0 - static_cast<std::uint64_t>(fraction[word]) - borrow;
      fraction[word] = static_cast<std::uint32_t>(difference);
      borrow = (difference >> 32) != 0 ? 1 : 0;
    }
  }
  int leading = 0;
  for (int word = 5; word >= 0 && fraction[word] == 0; --word)
    leading += 32;
  if (leading == 192) return {negative, {}, 0, quarter_turns & 3u};
  leading += std::countl_zero(fraction[5 - leading / 32]);

  // The top 128 bits of the fraction, normalized (the fraction × 2^(128 + leading)), times π/2.
  Words<4> top;
  for (int word = 0; word < 4; ++word)
    top[word] = fraction.WordAt(64 - leading + 32 * word);
  const Words<8> remainder = Product(top, kHalfPiWords);
  // remainder = the fraction × π/2 × 2^(255 + leading); its top bit is bit 255 or 254.
  const int high_bit = (remainder[7] & 0x80000000u) != 0 ? 255 : 254;
  ReducedAngle result;
  result.negative = negative;
  result.significand = {remainder.BitsAt(high_bit - 63), remainder.BitsAt(high_bit - 127)};
  result.exponent = high_bit - 255 - leading;
  result.quarter_turns = quarter_turns & 3u;
  return result;
}

}  // namespace triliza
