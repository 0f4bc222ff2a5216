// Power(x, 2) takes one product: it must give what the repeated products give, 1.0 × x × x.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "builtins/builtins.h"
#include "builtins/whole_power.h"

namespace triliza {
namespace {

Extended FromFields(std::uint64_t significand, int sign_exponent) {
  return Extended::FromFields(static_cast<std::uint16_t>(sign_exponent), significand);
}

// The significands where rounding is hardest: the largest, the smallest, the largest whose
// square stays below 2^127, and 2^31 times an odd number, whose square lies exactly halfway
// between two neighbours when it is below 2^127.
std::vector<std::uint64_t> HardSignificands() {
  std::vector<std::uint64_t> hard = {~std::uint64_t{0}, std::uint64_t{1} << 63,
                                     13043817825332782212u, 13043817825332782213u};
  std::mt19937_64 random(20261219);
  for (int i = 0; i < 2000; ++i) {
    const std::uint64_t odd =
        (random() & ((std::uint64_t{1} << 33) - 1)) | std::uint64_t{1} << 32 | 1;
    hard.push_back(odd << 31);
  }
  for (int i = 0; i < 20000; ++i)
    hard.push_back(random() | std::uint64_t{1} << 63);
  return hard;
}

void ExpectSameSquare(Extended x) {
  const FlaggedPower products = IntegerWholePower(x, 2, false);
  ASSERT_FALSE(products.status.Faulted());
  const extended::Bits got = Power(x, FromInt64(2)).bits();
  const extended::Bits want = products.value.bits();
  ASSERT_EQ(got.significand, want.significand);
  ASSERT_EQ(got.sign_exponent, want.sign_exponent);
}

TEST(PowerSquare, IsTheRepeatedProductsForEveryNormalBase) {
  // Exponents across the range, and at the low end where the square turns denormal or zero;
  // squares that overflow end the program, which the fault tests hold.
  const int exponents[] = {1, 8190, 8191, 8192, 16382, 16383, 16384, 24574};
  for (const std::uint64_t significand : HardSignificands()) {
    for (const int exponent : exponents) {
      for (const int sign : {0, 0x8000}) {
        SCOPED_TRACE(::testing::Message() << std::hex << significand << " 2^" << exponent);
        ExpectSameSquare(FromFields(significand, exponent | sign));
      }
    }
  }
}

TEST(PowerSquare, IsTheRepeatedProductsForTheBasesThatAreNoNormalNumber) {
  const Extended others[] = {
      Extended(),
      Negate(Extended()),
      FromFields(1, 0),
      FromFields(~std::uint64_t{0} >> 1, 0x8000),
      FromFields(std::uint64_t{1} << 63, 0),       // a pseudo-denormal
      FromFields(std::uint64_t{1} << 63, 0x7FFF),  // infinity
      FromFields(std::uint64_t{1} << 63, 0xFFFF),  // -infinity
      FromFields(std::uint64_t{3} << 62, 0x7FFF),  // a quiet NaN
  };
  for (const Extended x : others) {
    SCOPED_TRACE(::testing::Message() << std::hex << x.sign_exponent() << " " << x.significand());
    ExpectSameSquare(x);
  }
}

}  // namespace
}  // namespace triliza
