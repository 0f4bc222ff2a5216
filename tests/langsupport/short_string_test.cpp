/*
 * Checks that a ShortString keeps at most the first 255 bytes however it is filled, and that
 * equality depends on length and exact bytes alone.
 */
#include "langsupport/short_string.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace triliza {
namespace {

using namespace std::string_view_literals;

TEST(ShortString, KeepsWhatFitsIn255Bytes) {
  const std::string long_text = std::string(200, 'a') + std::string(100, 'b');
  ShortString s(long_text);
  EXPECT_EQ(s.size(), 255u);
  EXPECT_TRUE(s.full());
  EXPECT_EQ(s.view(), std::string_view(long_text).substr(0, 255));

  // Appending to a full string changes nothing and leaves the earlier bytes intact.
  s.Append("more");
  s.Append('c');
  EXPECT_EQ(s.view(), std::string_view(long_text).substr(0, 255));

  s.Assign("x");
  EXPECT_EQ(s.view(), "x");
  // One byte is in use, so 254 of the 300 fit.
  s.Append(std::string(300, 'y'));
  EXPECT_EQ(s.view(), "x" + std::string(254, 'y'));
}

TEST(ShortString, EqualOnSameLengthAndBytes) {
  ShortString reused(std::string(10, 'z'));
  reused.Assign("\xCF");  // bytes left behind by a longer text do not count
  EXPECT_EQ(reused, ShortString("\xCF"));
  EXPECT_NE(ShortString("\xCF"), ShortString("\xCF "));
  EXPECT_NE(ShortString("\xCF"), ShortString("\xCF\xCF"));
  EXPECT_NE(ShortString("\xCF"), ShortString("\xEF"));  // no case folding
  // The sv literal keeps the zero byte, so the lengths are 1 and 2.
  EXPECT_NE(ShortString("a"), ShortString("a\0"sv));
  EXPECT_EQ(ShortString(), ShortString(""));
  // Both hold the same 255 bytes once the longer text is cut.
  EXPECT_EQ(ShortString(std::string(300, 'q')), ShortString(std::string(255, 'q')));
}

}  // namespace
}  // namespace triliza
