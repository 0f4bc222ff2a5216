// Reals written in a test as decimal (or hexadecimal) text, read by the project's own correctly
// rounded reader: the same bits on every machine, where a long double literal means the x87's
// format on x86 only.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "langsupport/extended.h"
#include "langsupport/text_to_real.h"

namespace triliza::testing {

inline Extended Real(std::string_view text) {
  const RealFromText read = TextToReal(text);
  EXPECT_EQ(read.length, text.size()) << "not a whole real: " << text;
  return read.value;
}

// The largest finite value, the smallest normal and the smallest denormal, positive.
inline constexpr Extended kLargest = Extended::FromFields(0x7FFE, ~std::uint64_t{0});
inline constexpr Extended kSmallestNormal = Extended::FromFields(1, std::uint64_t{1} << 63);
inline constexpr Extended kSmallestDenormal = Extended::FromFields(0, 1);
inline constexpr Extended kInfinity = Extended::FromFields(0x7FFF, std::uint64_t{1} << 63);

}  // namespace triliza::testing
