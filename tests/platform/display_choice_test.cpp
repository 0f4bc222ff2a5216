/*
 * Checks ChooseDisplay against a table of start-up situations: two terminals win even on a
 * desktop, a desktop comes next unless keys are piped in, and the remaining rows expect headless.
 */
#include "platform/display_choice.h"

#include <gtest/gtest.h>

namespace triliza {
namespace {

TEST(DisplayChoice, TerminalsThenDesktopThenHeadless) {
  struct Case {
    const char* what;
    // Filled by position, as the rows show: keys from a terminal, output to one, a desktop, keys
    // piped in.
    DisplayFacts facts;
    DisplayKind expected;
  };
  // The launcher and the first piped-keys row differ only in the last flag, which alone turns
  // Desktop into Headless.
  const Case cases[] = {
      {"both channels terminals", {true, true, false, false}, DisplayKind::Tty},
      {"terminals on a desktop", {true, true, true, false}, DisplayKind::Tty},
      {"a launcher on a desktop", {false, false, true, false}, DisplayKind::Desktop},
      {"output redirected on a desktop", {true, false, true, false}, DisplayKind::Desktop},
      {"keys piped in on a desktop", {false, false, true, true}, DisplayKind::Headless},
      {"keys piped in, output a terminal", {false, true, true, true}, DisplayKind::Headless},
      {"no desktop and no terminal", {false, false, false, false}, DisplayKind::Headless},
      {"output redirected without a desktop", {true, false, false, false}, DisplayKind::Headless},
  };
  for (const Case& c : cases) {
    // A failed EXPECT_EQ lets the loop go on, so each failure needs its row's name.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseDisplay(c.facts), c.expected);
  }
}

}  // namespace
}  // namespace triliza
