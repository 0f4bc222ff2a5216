/*
 * Checks that Windows-1253 bytes and Unicode characters map to each other, singly, in whole
 * strings and in literals converted at compile time. A character the code page lacks gives no byte
 * in the single lookup but a question mark in host text; a byte it leaves unassigned shows as
 * U+FFFD in UTF-8.
 */
#include "text/cp1253.h"

#include <gtest/gtest.h>

#include "text/host_text.h"
#include "text/win1253_literal.h"

namespace triliza {
namespace {

TEST(Cp1253, EveryAssignedByteRoundTrips) {
  int unassigned = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const auto code_point = Cp1253ToUnicode(static_cast<std::uint8_t>(byte));
    if (!code_point) {
      // The count checked after the loop catches an assigned byte that loses its mapping, which
      // this skip alone would let pass.
      ++unassigned;
      continue;
    }
    EXPECT_EQ(UnicodeToCp1253(*code_point), byte) << byte;
  }
  // 0x81 0x88 0x8A 0x8C-0x90 0x98 0x9A 0x9C-0x9F 0xAA 0xD2 0xFF
  EXPECT_EQ(unassigned, 17);
}

TEST(Cp1253, GreekLettersSitWhereTheCodePagePutsThem) {
  EXPECT_EQ(UnicodeToCp1253(U'Α'), 0xC1);
  EXPECT_EQ(UnicodeToCp1253(U'Ο'), 0xCF);
  EXPECT_EQ(UnicodeToCp1253(U'Χ'), 0xD7);
  EXPECT_EQ(UnicodeToCp1253(U'ω'), 0xF9);
  EXPECT_EQ(UnicodeToCp1253(U'ό'), 0xFC);
  EXPECT_EQ(UnicodeToCp1253(U'€'), 0x80);
  EXPECT_FALSE(UnicodeToCp1253(U'Ж'));
  EXPECT_FALSE(UnicodeToCp1253(0x85));  // a C1 control is not the ellipsis at 0x85
}

TEST(Cp1253, UnassignedBytesShowAsReplacementCharacter) {
  EXPECT_EQ(Cp1253ToUtf8("A\xD2\xFF\xCF"), "A\uFFFD\uFFFDΟ");
}

TEST(Cp1253, LiteralsConvertAtCompileTime) {
  constexpr auto text = Win1253(u8"Eκ Ο");
  static_assert(text.size == 4);
  EXPECT_EQ(text.view(), "\x45\xEA\x20\xCF");
}

TEST(HostText, MissingCharactersAndBrokenBytesBecomeQuestionMarks) {
  EXPECT_EQ(HostTextToCp1253("/tmp/Ωx"), "/tmp/\xD9x");
  // One mark stands for the stray 0xFF and one for the whole two-byte letter.
  EXPECT_EQ(HostTextToCp1253("a\xFFЖb"), "a??b");
}

}  // namespace
}  // namespace triliza
