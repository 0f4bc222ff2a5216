#include "builtins/integer_square.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "builtins/builtins.h"
#include "tests/support/real_literal.h"

namespace triliza {
namespace {

using extended::Bits;

Extended FromFields(std::uint64_t significand, int biased_exponent) {
  return Extended::FromFields(static_cast<std::uint16_t>(biased_exponent), significand);
}

// The general product's square, which gives the x87's bits (extended_x87_test holds the one
// against the other).
Extended Square(Extended x) {
  ExtendedStatus status;
  return Multiply(x, x, status);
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

TEST(IntegerSquare, GivesTheProductsBitsForEveryNormalSquare) {
  // Exponents across the range, and at both ends where the square turns denormal or infinite.
  const int exponents[] = {1, 8190, 8191, 8192, 16382, 16383, 16384, 24574, 24575, 24576, 32766};
  for (const std::uint64_t significand : HardSignificands()) {
    for (const int exponent : exponents) {
      for (const bool negative : {false, true}) {
        const Extended x = FromFields(significand, exponent | (negative ? 0x8000 : 0));
        const Extended expected = Square(x);
        const std::optional<Extended> square = IntegerSquare(x);
        SCOPED_TRACE(::testing::Message() << std::hex << significand << " 2^" << exponent);
        if (Classify(expected) == ExtendedClass::Normal) {
          ASSERT_TRUE(square.has_value());
          const Bits got = square->bits();
          const Bits want = expected.bits();
          ASSERT_EQ(got.significand, want.significand);
          ASSERT_EQ(got.sign_exponent, want.sign_exponent);
        } else {
          ASSERT_FALSE(square.has_value());
        }
      }
    }
  }
}

TEST(IntegerSquare, LeavesEveryOtherOperandToTheGeneralPower) {
  const Extended others[] = {
      Extended(),
      Negate(Extended()),
      FromFields(1, 0),
      FromFields(~std::uint64_t{0} >> 1, 0),
      FromFields(std::uint64_t{1} << 63, 0),             // a pseudo-denormal
      FromFields(std::uint64_t{1} << 62, 16383),         // an unnormal
      FromFields(std::uint64_t{1} << 63, 0x7FFF),        // infinity
      FromFields(std::uint64_t{3} << 62, 0x7FFF),        // a quiet NaN
      FromFields((std::uint64_t{1} << 63) | 1, 0x7FFF),  // a signalling NaN
  };
  for (const Extended x : others)
    EXPECT_FALSE(IntegerSquare(x).has_value());
}

TEST(IntegerSquare, IsWhatPowerGivesForTheExponentTwo) {
  for (const char* text : {"1.1", "-3", "0x1.23456789abcdefp-8000", "0x1.fffffffffffffffep+8191"}) {
    const Extended x = testing::Real(text);
    const Bits got = Power(x, FromInt64(2)).bits();
    const Bits want = Square(x).bits();
    EXPECT_EQ(got.significand, want.significand);
    EXPECT_EQ(got.sign_exponent, want.sign_exponent);
  }
}

}  // namespace
}  // namespace triliza
