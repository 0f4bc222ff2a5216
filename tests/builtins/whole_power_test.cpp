// The whole power's two arithmetics, the integer one that every machine but x86 uses and the
// x87's that x86 builds use, held against each other: the same bits and the same flags, faults
// included, on every kind of base, for counts of steps on both sides of each look at whether the
// product has settled. x86 only.
#include "builtins/whole_power.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <vector>

#include "builtins/repeated_products.h"
#include "tests/support/real_literal.h"

namespace triliza {
namespace {

using testing::Real;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

void ExpectSame(Extended base, std::uint32_t steps, bool divide) {
  SCOPED_TRACE(::testing::Message() << std::hex << base.sign_exponent() << ' ' << base.significand()
                                    << (divide ? " ^ -" : " ^ ") << std::dec << steps);
  const FlaggedPower integer = IntegerWholePower(base, steps, divide);
  // The x87's status holds what its flags held before, as the caller left them.
  std::feclearexcept(FE_ALL_EXCEPT);
  const FlaggedPower x87 = X87WholePower(base, steps, divide);
  EXPECT_EQ(integer.value.bits(), x87.value.bits());
  EXPECT_EQ(integer.status.flags(), x87.status.flags());
}

// Bases whose products settle on a denormal, on zero, on an infinity, on one, or only flip sign,
// some that never settle, and every kind of encoding, refused ones included.
std::vector<Extended> Bases() {
  std::vector<Extended> bases;
  for (const char* text : {"0.6",
                           "-0.6",
                           "0.75",
                           "-0.75",
                           "0.999",
                           "-1",
                           "1",
                           "1.5",
                           "-1.5",
                           "0.001",
                           "10",
                           "-1.1",
                           "0x1p-16440",
                           "-0x1p-16440",
                           "0x1p16000",
                           "0x1.0000000000000002p0",
                           "0x1.fffffffffffffffep-1",
                           "0",
                           "-0",
                           "nan",
                           "inf",
                           "-inf"}) {
    bases.push_back(Real(text));
  }
  bases.push_back(testing::kSmallestDenormal);
  bases.push_back(Negate(testing::kLargest));
  bases.push_back(Extended::FromFields(0x7FFF, kIntegerBit | 1));   // a signalling NaN
  bases.push_back(Extended::FromFields(0, kIntegerBit));            // a pseudo-denormal
  bases.push_back(Extended::FromFields(0x3FFF, kIntegerBit >> 1));  // an unnormal
  return bases;
}

TEST(WholePower, IntegerAndX87ArithmeticsGiveTheSameBitsAndFlags) {
  std::vector<std::uint32_t> counts;
  for (std::uint32_t n = 0; n <= 3 * kStepsPerLook + 2; ++n)
    counts.push_back(n);
  for (const std::uint32_t n : {1000u, 25'000u, 65'539u, 200'001u})
    counts.push_back(n);
  for (const Extended base : Bases()) {
    for (const std::uint32_t steps : counts) {
      ExpectSame(base, steps, false);
      ExpectSame(base, steps, true);
    }
  }
}

// The longest runs, 2^31 - 1 products and 2^31 quotients (an exponent of -2147483648), end
// within the first looks for every base whose product settles, in both arithmetics alike.
TEST(WholePower, TheLongestRunsEndAsSoonAsTheProductSettles) {
  for (const char* text : {"0.6", "-0.6", "10", "-10", "-1", "0", "-0", "inf", "-inf", "nan",
                           "-0x1p-16440", "-1.6666666666666666667"}) {
    const Extended base = Real(text);
    ExpectSame(base, 2'147'483'647u, false);
    ExpectSame(base, 2'147'483'648u, true);
  }
}

}  // namespace
}  // namespace triliza
