// The 128-bit helpers: the product from 32-bit halves (what i686 builds use) against the native
// one, the 128-bit product and the 128-by-64-bit division from halves checked by multiplying back
// and the native division against the one from halves, and the sticky shift that rounding relies
// on.
#include "langsupport/wide_unsigned.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace triliza::wide {
namespace {

TEST(WideUnsigned, ProductFromHalvesIsTheFullProduct) {
  std::mt19937_64 random(1);
  for (int i = 0; i < 100'000; ++i) {
    const std::uint64_t a = random() >> (random() % 64);
    const std::uint64_t b = random() >> (random() % 64);
    const U128 halves = MultiplyWideByHalves(a, b);
#if defined(__SIZEOF_INT128__)
    ASSERT_EQ(halves, MultiplyWide(a, b)) << a << " " << b;
#endif
    // Checked without the native type too: the low word is the wrapped product, and dividing
    // back gives a whole.
    ASSERT_EQ(halves.low, a * b);
    if (a != 0 && halves.high == 0) {
      ASSERT_EQ(halves.low / a, b);
    }
  }
  constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
  EXPECT_EQ(MultiplyWideByHalves(kAllOnes, kAllOnes), (U128{kAllOnes - 1, 1}));
}

// a × b + c as 256 bits, from the 64-bit products: what the 128-bit product is checked against.
U256 ProductPlus(U128 a, U128 b, U128 c) {
  U256 sum = {c.low, c.high, 0, 0};
  const std::uint64_t a_words[2] = {a.low, a.high};
  const std::uint64_t b_words[2] = {b.low, b.high};
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      const U128 part = MultiplyWide(a_words[i], b_words[j]);
      std::uint64_t carry = 0;
      AddCarrying(sum[i + j], part.low, carry);
      std::uint64_t next = carry;
      carry = 0;
      AddCarrying(sum[i + j + 1], part.high, carry);
      AddCarrying(sum[i + j + 1], next, carry);
      for (std::size_t k = i + j + 2; k < 4 && carry != 0; ++k) {
        next = carry;
        carry = 0;
        AddCarrying(sum[k], next, carry);
      }
    }
  }
  return sum;
}

TEST(WideUnsigned, ProductOfTwo128BitNumbers) {
  std::mt19937_64 random(2);
  constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
  const U128 all_ones = {kAllOnes, kAllOnes};
  // (2^128 - 1)^2 = 2^256 - 2^129 + 1: every carry taken.
  EXPECT_EQ(MultiplyWide(all_ones, all_ones), (U256{1, 0, kAllOnes - 1, kAllOnes}));
  for (int i = 0; i < 100'000; ++i) {
    const U128 a = {random() >> (random() % 64), random()};
    const U128 b = {random() >> (random() % 64), random()};
    ASSERT_EQ(MultiplyWide(a, b), ProductPlus(a, b, {})) << i;
    // Swapped, the words meet in other orders.
    ASSERT_EQ(MultiplyWide(b, a), MultiplyWide(a, b)) << i;
  }
}

TEST(WideUnsigned, DivisionGivesQuotientAndRemainderThatMultiplyBack) {
  std::mt19937_64 random(3);
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
  // The divisor's halves at their extremes, the dividend just below divisor × 2^64.
  std::vector<std::uint64_t> divisors = {kTop, kTop | 1, kAllOnes, 0xFFFFFFFF00000000,
                                         0x8000000100000000};
  for (int i = 0; i < 2000; ++i)
    divisors.push_back(random() | kTop);
  for (const std::uint64_t divisor : divisors) {
    std::vector<U128> dividends = {
        {divisor - 1, kAllOnes}, {0, 0}, {0, divisor - 1}, {divisor - 1, 0}};
    for (int i = 0; i < 20; ++i)
      dividends.push_back({random() % divisor, random()});
    for (const U128 dividend : dividends) {
      std::uint64_t remainder = 0;
      const std::uint64_t quotient =
          DivideWideByHalves(dividend.high, dividend.low, divisor, remainder);
      ASSERT_LT(remainder, divisor);
      ASSERT_EQ(ProductPlus({0, quotient}, {0, divisor}, {0, remainder}),
                (U256{dividend.low, dividend.high, 0, 0}))
          << divisor << " " << dividend.high << " " << dividend.low;
      std::uint64_t native_remainder = 0;
      ASSERT_EQ(DivideWide(dividend.high, dividend.low, divisor, native_remainder), quotient);
      ASSERT_EQ(native_remainder, remainder);
    }
  }
}

TEST(WideUnsigned, ShiftRightKeepsWhetherAnythingWasShiftedOut) {
  struct Case {
    U128 value;
    int bits;
    U128 shifted;
  };
  const Case cases[] = {
      {{0x8000000000000000, 0}, 0, {0x8000000000000000, 0}},
      {{0x8000000000000000, 1}, 1, {0x4000000000000000, 1}},
      {{0x8000000000000000, 2}, 1, {0x4000000000000000, 1}},
      {{0x8000000000000000, 0}, 64, {0, 0x8000000000000000}},
      {{0x8000000000000001, 0}, 65, {0, 0x4000000000000001}},
      {{0x8000000000000000, 0}, 127, {0, 1}},
      {{0, 1}, 128, {0, 1}},
      {{0, 0}, 70000, {0, 0}},
      {{1, 0}, 70000, {0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShiftRightSticky(c.value, c.bits), c.shifted) << c.bits;
  }
}

}  // namespace
}  // namespace triliza::wide
