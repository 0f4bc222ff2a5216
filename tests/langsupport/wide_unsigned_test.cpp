// The 128-bit helpers: the product from 32-bit halves (what i686 builds use) against the native
// one, and the sticky shift that rounding relies on.
#include "langsupport/wide_unsigned.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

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
