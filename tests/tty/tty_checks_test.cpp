/*
 * Checks the decision whether a terminal can hold the window, made from a plain struct of facts so
 * that the tests need no real terminal. RefusalReason gives nothing for a usable terminal and
 * otherwise a message for the user. CodesetShowsGreek is tested apart and answers from the
 * character set's name.
 */
#include "platform/tty/tty_checks.h"

#include <gtest/gtest.h>

namespace triliza {
namespace {

// This baseline is accepted as it stands, so a case that spoils one property shows that this
// property alone causes the refusal.
TtyFacts Usable() {
  TtyFacts facts;
  facts.input_is_terminal = true;
  facts.output_is_terminal = true;
  facts.term = "xterm";
  facts.term_known = true;
  facts.addresses_cursor = true;
  facts.codeset = "UTF-8";
  facts.codeset_shows_greek = true;
  facts.columns = 80;
  facts.rows = 26;
  return facts;
}

TEST(RefusalReason, NamesTheFirstThingThatIsMissing) {
  EXPECT_EQ(RefusalReason(Usable()), std::nullopt);
  const struct {
    void (*change)(TtyFacts&);
    const char* reason;
  } cases[] = {
      {[](TtyFacts& f) { f.output_is_terminal = false; },
       "standard input and output are not both a terminal"},
      {[](TtyFacts& f) { f.term.clear(); }, "the terminal type is not set (TERM is empty)"},
      {[](TtyFacts& f) { f.term = "dumb"; }, "the terminal type 'dumb' cannot show a window"},
      {[](TtyFacts& f) { f.term_known = false; }, "the terminal type 'xterm' is unknown"},
      {[](TtyFacts& f) { f.addresses_cursor = false; },
       "the terminal type 'xterm' cannot move the cursor"},
      {[](TtyFacts& f) {
         // The message quotes the name, while the flag says separately whether Greek can be shown,
         // so the two change together.
         f.codeset = "KOI8-R";
         f.codeset_shows_greek = false;
       },
       "the locale's character set (KOI8-R) cannot show Greek"},
      {[](TtyFacts& f) { f.columns = 19; }, "the terminal is 19x26, smaller than 20x5"},
      {[](TtyFacts& f) { f.rows = 4; }, "the terminal is 80x4, smaller than 20x5"},
  };
  for (const auto& c : cases) {
    TtyFacts facts = Usable();
    c.change(facts);
    EXPECT_EQ(RefusalReason(facts), c.reason);
  }
  // Both limits are inclusive: 20x5 passes, while 19 columns or 4 rows are refused above.
  TtyFacts smallest = Usable();
  smallest.columns = 20;
  smallest.rows = 5;
  EXPECT_EQ(RefusalReason(smallest), std::nullopt);
}

TEST(CodesetShowsGreek, OnlyCharacterSetsWithEveryGreekLetter) {
  EXPECT_TRUE(CodesetShowsGreek("UTF-8"));
  EXPECT_TRUE(CodesetShowsGreek("ISO-8859-7"));
  EXPECT_TRUE(CodesetShowsGreek("CP1253"));
  EXPECT_FALSE(CodesetShowsGreek("ANSI_X3.4-1968"));
  EXPECT_FALSE(CodesetShowsGreek("ISO-8859-1"));
  EXPECT_FALSE(CodesetShowsGreek("KOI8-R"));
  // An unknown name counts as unable to show Greek.
  EXPECT_FALSE(CodesetShowsGreek("NO-SUCH-CHARSET"));
}

}  // namespace
}  // namespace triliza
