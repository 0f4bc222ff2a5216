#include "platform/tty/tty_locale_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace triliza {
namespace {

// What a cell and the title show under a locale. Control characters (C0, DEL and C1) would act on
// the tty, so they never reach it; a character the locale's set lacks becomes '?' too.
class LocaleText : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = std::setlocale(LC_CTYPE, nullptr); }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(LocaleText, Utf8ShowsEveryPrintableCharacterAndNoControl) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const TtyLocaleText text("UTF-8");
  struct Case {
    char32_t code_point;
    wchar_t shown;
  };
  constexpr Case kCases[] = {{U'\0', L'?'},   {U'\x1b', L'?'}, {U'\x1f', L'?'},
                             {U' ', L' '},    {U'~', L'~'},    {U'\x7f', L'?'},
                             {U'\x80', L'?'}, {U'\x9b', L'?'}, {U'\xa0', L'\xa0'},
                             {U'Ω', L'Ω'},    {U'ά', L'ά'},    {U'\xfffd', L'\xfffd'}};
  for (const Case& c : kCases) {
    EXPECT_EQ(text.Shown(c.code_point), c.shown) << "U+" << std::hex << +c.code_point;
  }
  EXPECT_EQ(text.Bytes(U"Τρίλιζα\x1b]0;x\a"), "Τρίλιζα?]0;x?");
}

TEST_F(LocaleText, ACharacterTheSetLacksShowsAsAQuestionMark) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  const TtyLocaleText text("ANSI_X3.4-1968");
  EXPECT_EQ(text.Shown(U'a'), L'a');
  EXPECT_EQ(text.Shown(U'\x1b'), L'?');
  EXPECT_EQ(text.Shown(U'Ω'), L'?');
  EXPECT_EQ(text.Bytes(U"Ωx\n"), "?x?");
}

}  // namespace
}  // namespace triliza
