/*
 * Pins down which tokens ParseIntegerToken turns into a 32-bit number and which it refuses: an
 * optional sign, then either decimal digits or $ and hex digits.
 */
#include "frame/integer_token.h"

#include <gtest/gtest.h>

namespace triliza {
namespace {

// Hex digits give the bit pattern, so $FFFFFFFF is -1 and negating $80000000 yields the same
// value, while decimal 2147483648 is refused with either sign.
TEST(IntegerToken, AcceptedForms) {
  const struct {
    const char* token;
    std::int32_t value;
  } cases[] = {
      {"0", 0},
      {"3", 3},
      {"+3", 3},
      {"-3", -3},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"$10", 16},
      {"$ff", 255},
      {"-$A", -10},
      {"$7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"-$80000000", INT32_MIN},
      {"$000000001", 1},  // leading zeros do not count against the eight digits
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseIntegerToken(c.token), c.value) << c.token;
}

TEST(IntegerToken, RefusedForms) {
  for (const char* token :
       {"", "+", "-", "$", "-$", "+-1", "--1", "1a", "a1", "1.5", "1,2", "2147483648",
        "-2147483648", "99999999999999999999", "$100000000", "$G", "$-1", "0x10", "1$"}) {
    EXPECT_FALSE(ParseIntegerToken(token)) << token;
  }
}

}  // namespace
}  // namespace triliza
