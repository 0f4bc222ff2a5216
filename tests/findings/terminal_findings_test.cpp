// Faults that fuzzing the terminal found, each with the smallest input that showed it.
#include <gtest/gtest.h>

#include "frame/program.h"
#include "frame/program_stop.h"
#include "frame/terminal.h"
#include "tests/findings/recording_display.h"

namespace triliza {
namespace {

using testing::RecordingDisplay;

// Closing the window during a key wait destroyed it, and only then was the caret hidden: a
// display that had already given the user's terminal back got one more call. The caret now goes
// first.
TEST(TerminalFindings, ClosingTheWindowInAKeyWaitLeavesTheDisplayAlone) {
  const struct {
    const char* name;
    ProgramBlock block;
  } waits[] = {
      {"key wait", [](Terminal& terminal) { terminal.TermReadKey(); }},
      {"line input", [](Terminal& terminal) { terminal.TermRead(); }},
      {"integer input", [](Terminal& terminal) { terminal.TermReadInt(); }},
  };
  for (const auto& wait : waits) {
    RecordingDisplay display;  // no keys: the first wait closes the window
    EXPECT_EQ(RunProgram(display, wait.block), kExitBreak) << wait.name;
    ASSERT_GE(display.calls.size(), 2u) << wait.name;
    EXPECT_EQ(display.calls[display.calls.size() - 2], "caret off") << wait.name;
    EXPECT_EQ(display.calls.back(), "destroy") << wait.name;
    EXPECT_TRUE(display.CallsAfterDestroy().empty()) << wait.name;
  }
}

}  // namespace
}  // namespace triliza
