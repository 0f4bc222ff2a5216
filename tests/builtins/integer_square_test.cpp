#include "builtins/integer_square.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "builtins/builtins.h"

namespace triliza {
namespace {

using extended::Bits;

long double FromFields(std::uint64_t significand, int biased_exponent) {
  return extended::FromBits({significand, static_cast<std::uint16_t>(biased_exponent)});
}

// The x87's own product, in the default environment: full precision, rounding to nearest.
long double X87Square(long double x) {
  volatile long double factor = x;
  return factor * factor;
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

TEST(IntegerSquare, GivesTheX87sBitsForEveryNormalSquare) {
  // Exponents across the range, and at both ends where the square turns denormal or infinite.
  const int exponents[] = {1, 8190, 8191, 8192, 16382, 16383, 16384, 24574, 24575, 24576, 32766};
  for (const std::uint64_t significand : HardSignificands()) {
    for (const int exponent : exponents) {
      for (const bool negative : {false, true}) {
        const long double x = FromFields(significand, exponent | (negative ? 0x8000 : 0));
        const long double expected = X87Square(x);
        const std::optional<long double> square = IntegerSquare(x);
        SCOPED_TRACE(testing::Message() << std::hex << significand << " 2^" << exponent);
        if (std::isnormal(expected)) {
          ASSERT_TRUE(square.has_value());
          const Bits got = extended::BitsOf(*square);
          const Bits want = extended::BitsOf(expected);
          ASSERT_EQ(got.significand, want.significand);
          ASSERT_EQ(got.sign_exponent, want.sign_exponent);
        } else {
          ASSERT_FALSE(square.has_value());
        }
      }
    }
  }
}

TEST(IntegerSquare, LeavesEveryOtherOperandToTheX87) {
  const long double others[] = {
      0.0L,
      -0.0L,
      FromFields(1, 0),
      FromFields(~std::uint64_t{0} >> 1, 0),
      FromFields(std::uint64_t{1} << 63, 0),             // a pseudo-denormal
      FromFields(std::uint64_t{1} << 62, 16383),         // an unnormal
      FromFields(std::uint64_t{1} << 63, 0x7FFF),        // infinity
      FromFields(std::uint64_t{3} << 62, 0x7FFF),        // a quiet NaN
      FromFields((std::uint64_t{1} << 63) | 1, 0x7FFF),  // a signalling NaN
  };
  for (const long double x : others)
    EXPECT_FALSE(IntegerSquare(x).has_value());
}

TEST(IntegerSquare, IsWhatPowerGivesForTheExponentTwo) {
  for (const long double x :
       {1.1L, -3.0L, 0x1.23456789abcdefp-8000L, 0x1.fffffffffffffffep+8191L}) {
    const Bits got = extended::BitsOf(Power(x, 2));
    const Bits want = extended::BitsOf(X87Square(x));
    EXPECT_EQ(got.significand, want.significand);
    EXPECT_EQ(got.sign_exponent, want.sign_exponent);
  }
}

}  // namespace
}  // namespace triliza
