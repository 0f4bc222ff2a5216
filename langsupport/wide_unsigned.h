// 128- and 192-bit unsigned arithmetic out of 64-bit words, the same on every machine: where the
// compiler has a native 128-bit type, a full product takes its one instruction and a quotient its
// division; elsewhere (i686) they are formed from 32-bit halves, with the same results.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace triliza::wide {

struct U128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend constexpr bool operator==(const U128&, const U128&) = default;
};

// Words least significant first.
using U192 = std::array<std::uint64_t, 3>;
using U256 = std::array<std::uint64_t, 4>;

constexpr U128 MultiplyWideByHalves(std::uint64_t a, std::uint64_t b) {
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

constexpr U128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using Native = unsigned __int128;
  const Native product = static_cast<Native>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return MultiplyWideByHalves(a, b);
#endif
}

constexpr U192 MultiplyWide(U128 a, std::uint64_t b) {
  const U128 low = MultiplyWide(a.low, b);
  const U128 high = MultiplyWide(a.high, b);
  const std::uint64_t middle = low.high + high.low;
  return {low.low, middle, high.high + (middle < low.high ? 1 : 0)};
}

// Adds `addend` to `word`, counting the carry out of it into the next word's `carry`.
constexpr void AddCarrying(std::uint64_t& word, std::uint64_t addend, std::uint64_t& carry) {
  word += addend;
  carry += word < addend ? 1 : 0;
}

// The full product of two 128-bit numbers.
constexpr U256 MultiplyWide(U128 a, U128 b) {
  const U128 low_low = MultiplyWide(a.low, b.low);
  const U128 low_high = MultiplyWide(a.low, b.high);
  const U128 high_low = MultiplyWide(a.high, b.low);
  const U128 high_high = MultiplyWide(a.high, b.high);
  U256 product = {low_low.low, low_low.high, high_high.low, high_high.high};
  std::uint64_t carry = 0;
  AddCarrying(product[1], low_high.low, carry);
  AddCarrying(product[1], high_low.low, carry);
  std::uint64_t carry_up = 0;
  AddCarrying(product[2], carry, carry_up);
  AddCarrying(product[2], low_high.high, carry_up);
  AddCarrying(product[2], high_low.high, carry_up);
  product[3] += carry_up;
  return product;
}

// (high, low) / divisor for a normalized divisor (top bit set) and high below it: the 64-bit
// quotient, by two 64-by-32-bit steps, the only division every machine has in hardware;
// `remainder` gets what is left, below the divisor.
constexpr std::uint64_t DivideWideByHalves(std::uint64_t high, std::uint64_t low,
                                           std::uint64_t divisor, std::uint64_t& remainder) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const std::uint64_t divisor_high = divisor >> 32;
  const std::uint64_t divisor_low = divisor & (kBase - 1);
  const std::uint64_t low_high = low >> 32;
  const std::uint64_t low_low = low & (kBase - 1);
  // Each step estimates a 32-bit digit from the divisor's top half; the estimate is at most two
  // too large, and the tests against the divisor's low half bring it down to the digit.
  const auto digit = [&](std::uint64_t numerator, std::uint64_t next) {
    std::uint64_t estimate = numerator / divisor_high;
    std::uint64_t rest = numerator - estimate * divisor_high;
    while (estimate >= kBase || estimate * divisor_low > ((rest << 32) | next)) {
      --estimate;
      rest += divisor_high;
      if (rest >= kBase) break;
    }
    return estimate;
  };
  const std::uint64_t first = digit(high, low_high);
  const std::uint64_t middle = ((high << 32) | low_high) - first * divisor;
  const std::uint64_t second = digit(middle, low_low);
  remainder = ((middle << 32) | low_low) - second * divisor;
  return (first << 32) | second;
}

// The same quotient and remainder; where the compiler has a native 128-bit type, from its
// division, which takes no correcting steps and so no branches that guess wrong.
constexpr std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                   std::uint64_t& remainder) {
#if defined(__SIZEOF_INT128__)
  __extension__ using Native = unsigned __int128;
  const auto quotient =
      static_cast<std::uint64_t>(((static_cast<Native>(high) << 64) | low) / divisor);
  remainder = low - quotient * divisor;  // below the divisor, so its low word is all
  return quotient;
#else
  return DivideWideByHalves(high, low, divisor, remainder);
#endif
}

constexpr U128 Add(U128 a, U128 b) {
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

constexpr U128 Subtract(U128 a, U128 b) {
  return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

constexpr bool Less(U128 a, U128 b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}

constexpr int CountLeadingZeros(U128 value) {
  return value.high != 0 ? std::countl_zero(value.high) : 64 + std::countl_zero(value.low);
}

// Shifts for 0 <= bits < 128.
constexpr U128 ShiftLeft(U128 value, int bits) {
  if (bits == 0) return value;
  if (bits >= 64) return {value.low << (bits - 64), 0};
  return {(value.high << bits) | (value.low >> (64 - bits)), value.low << bits};
}

constexpr U128 ShiftRight(U128 value, int bits) {
  if (bits == 0) return value;
  if (bits >= 64) return {0, value.high >> (bits - 64)};
  return {value.high >> bits, (value.low >> bits) | (value.high << (64 - bits))};
}

// Shifted right by any number of bits, every bit shifted out or-ed into the lowest one: what
// rounding needs to know of them is whether any was set.
constexpr U128 ShiftRightSticky(U128 value, int bits) {
  if (bits == 0) return value;
  if (bits >= 128) return {0, (value.high | value.low) != 0 ? 1u : 0u};
  U128 shifted;
  std::uint64_t lost;
  if (bits >= 64) {
    shifted = {0, bits == 64 ? value.high : value.high >> (bits - 64)};
    lost = value.low | (bits == 64 ? 0 : value.high << (128 - bits));
  } else {
    shifted = {value.high >> bits, (value.low >> bits) | (value.high << (64 - bits))};
    lost = value.low << (64 - bits);
  }
  shifted.low |= lost != 0 ? 1 : 0;
  return shifted;
}

// The 64 bits of a number of any width from bit `from` (at least 0) up; bits above the top count
// as zero.
template <std::size_t kWords>
constexpr std::uint64_t BitsFrom(const std::array<std::uint64_t, kWords>& value, int from) {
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

}  // namespace triliza::wide
