/*
 * Runs small programs against Terminal and checks what they read, what the screen shows and how
 * they end. Some go through RunHeadless, which takes the typed keys as a string and gives back an
 * exit code and a text dump of the screen. The others use a ScriptDisplay, whose pending events
 * are taken in during output too, while its on_wait events arrive at key waits; once the events
 * run out, the next wait closes the window. IoResult is shared by the reads and writes: while it
 * is not 0 they do nothing, until the program clears it.
 */
#include "frame/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/fatal_error.h"
#include "frame/io_result.h"
#include "frame/program_stop.h"
#include "tests/support/headless_run.h"
#include "tests/support/script_display.h"

namespace triliza {
namespace {

using testing::RunHeadless;
using testing::ScriptDisplay;
using testing::Typed;

// The screen rows of a headless run's output, without the caption and cursor lines.
std::vector<std::string> ScreenRows(const std::string& output) {
  std::vector<std::string> rows;
  // The rows begin after the line that gives the cursor. Each row must end with a line feed,
  // because the loop finds the start of the next row from it.
  std::size_t at = output.find("cursor: ");
  at = output.find('\n', at) + 1;
  while (at < output.size()) {
    const std::size_t end = output.find('\n', at);
    rows.push_back(output.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

TEST(TermReadInt, TakesNumbersFromOneLineOrSeveralAndSkipsBlankLines) {
  const struct {
    const char* keys;
    std::int32_t first;
    std::int32_t second;
    const char* next_line;  // what TermRead sees after TermReadLn
  } cases[] = {
      {"2 3\nnext\n", 2, 3, "next"},
      {"2\n3\nnext\n", 2, 3, "next"},
      {"\n   \n\t2   3\nnext\n", 2, 3, "next"},
      {"2 3 4 x\nnext\n", 2, 3, "next"},  // the rest of the line is dropped unread
      {"+1 $A\nnext\n", 1, 10, "next"},
  };
  for (const auto& c : cases) {
    // -99 differs from the 0 that a refused or silenced read returns, so a read that never
    // happened shows up as well.
    std::int32_t first = -99;
    std::int32_t second = -99;
    std::string next;
    const auto run = RunHeadless(
        [&](Terminal& terminal) {
          first = terminal.TermReadInt();
          second = terminal.TermReadInt();
          terminal.TermReadLn();
          next = terminal.TermRead().view();
          // A token refused earlier would leave IoResult set, and CheckIO would then end the run
          // with exit code 1 instead of 0.
          terminal.CheckIO();
        },
        c.keys);
    EXPECT_EQ(run.exit_code, 0) << c.keys;
    EXPECT_EQ(first, c.first) << c.keys;
    EXPECT_EQ(second, c.second) << c.keys;
    EXPECT_EQ(next, c.next_line) << c.keys;
  }
}

TEST(TermReadInt, ABadTokenSilencesTheRestOfTheStatement) {
  std::int32_t first = -99;
  std::int32_t second = -99;
  int io_result = 0;
  std::string rest;
  RunHeadless(
      [&](Terminal& terminal) {
        first = terminal.TermReadInt();
        second = terminal.TermReadInt();
        terminal.TermReadLn();
        terminal.TermWrite("not shown");
        // IoResult has to be saved and cleared here, before TermRead: with 106 still pending,
        // TermRead would return an empty line and the test could not see what input was left.
        io_result = IoResult;
        IoResult = 0;
        rest = terminal.TermRead().view();  // TermReadLn consumed nothing
      },
      "x1 5 6\n");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(io_result, 106);
  // Only the bad token "x1" was consumed. The second TermReadInt and TermReadLn took nothing, so
  // even the blank before the 5 is still there.
  EXPECT_EQ(rest, " 5 6");
}

// The plus sign and 31 zeros fill the 32 bytes exactly and read as 0. The "12" that follows
// without a blank then becomes a token of its own.
TEST(TermReadInt, ATokenIsAtMost32BytesAndTheRestIsReadNext) {
  std::int32_t first = -99;
  std::int32_t second = -99;
  RunHeadless(
      [&](Terminal& terminal) {
        first = terminal.TermReadInt();
        second = terminal.TermReadInt();
      },
      "+" + std::string(31, '0') + "12\n");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 12);
}

TEST(TermReadInt, CheckIOReportsTheBadToken) {
  const auto run = RunHeadless(
      [](Terminal& terminal) {
        terminal.TermReadInt();
        terminal.CheckIO();
      },
      "abc\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("message box: Application Error\nException EInOutError in module "),
            std::string::npos);
  // The inactive caption comes right after the message box, so the window outlives the report and
  // stays until it is closed.
  EXPECT_NE(run.output.find(".\nInvalid numeric input.\ncaption: (Inactive "), std::string::npos);
}

// A line holds 126 characters, and further ones are dropped while Enter still ends it. In the last
// case Backspace frees one place: the first z takes it and the second is dropped, leaving 125 k
// and one z. The screen row shows just the first 80, since the echo wraps.
TEST(LineInput, EchoEditingAndTheLineLimit) {
  const struct {
    std::string keys;
    std::string line;
    std::string first_row;
  } cases[] = {
      {"\n", "", ""},
      {"abc\bd\n", "abd", "abd"},
      {"\b\bab\n", "ab", "ab"},  // Backspace on an empty line does nothing
      {"a\tb\x1B"
       "c\x01\n",
       "abc", "abc"},  // other control characters are ignored
      {std::string(130, 'k') + "\n", std::string(126, 'k'), std::string(80, 'k')},
      {std::string(126, 'k') + "\bzz\n", std::string(125, 'k') + "z", std::string(80, 'k')},
  };
  for (const auto& c : cases) {
    std::string line;
    const auto run =
        RunHeadless([&](Terminal& terminal) { line = terminal.TermRead().view(); }, c.keys);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(ScreenRows(run.output).at(0), c.first_row);
  }
}

// The line and the screen part ways here. 82 characters leave two on row 1; the first two
// Backspaces blank those, and the third finds the cursor in column 0, where the screen cannot go
// back. The line still loses its 80th character, so it has 79 while row 0 shows 80.
TEST(LineInput, BackspacePastAWrapRemovesCharactersButLeavesTheRowAbove) {
  std::string line;
  const auto run = RunHeadless([&](Terminal& terminal) { line = terminal.TermRead().view(); },
                               std::string(82, 'w') + "\b\b\b\n");
  EXPECT_EQ(line, std::string(79, 'w'));
  const auto rows = ScreenRows(run.output);
  EXPECT_EQ(rows.at(0), std::string(80, 'w'));
  EXPECT_EQ(rows.at(1), "");
}

// Padding goes on the left, so "ab" in width 5 gets three blanks. The 200 characters start on row
// 1 and fill rows 1 and 2 with 80 each, which leaves 40 on row 3 and the cursor behind them.
TEST(TermWrite, PadsToTheWidthAndPassesTheChannelBuffer) {
  const auto run = RunHeadless(
      [](Terminal& terminal) {
        terminal.TermWrite("ab", 5);
        terminal.TermWriteLn();
        terminal.TermWrite(std::string(200, 'z'));
      },
      "");
  const auto rows = ScreenRows(run.output);
  EXPECT_EQ(rows.at(0), "   ab");
  EXPECT_EQ(rows.at(1), std::string(80, 'z'));
  EXPECT_EQ(rows.at(3), std::string(40, 'z'));
  EXPECT_NE(run.output.find("cursor: 3 40\n"), std::string::npos);
}

// Silenced reads still return, with an empty line and 0, and so replace the values set beforehand.
TEST(Terminal, APendingIoResultSilencesReadsAndWrites) {
  std::string line = "unset";
  std::int32_t number = -1;
  const auto run = RunHeadless(
      [&](Terminal& terminal) {
        terminal.TermWrite("shown");
        IoResult = 106;
        terminal.TermWrite("hidden");
        terminal.TermWriteLn();
        line = terminal.TermRead().view();
        number = terminal.TermReadInt();
        terminal.TermReadLn();
        IoResult = 0;
      },
      "typed\n");
  EXPECT_EQ(line, "");
  EXPECT_EQ(number, 0);
  EXPECT_EQ(ScreenRows(run.output).at(0), "shown");  // no line was taken, nothing was echoed
}

// A title alone is only remembered. The window is created by the first operation that has to show
// something or wait for a key.
TEST(Terminal, NoWindowUntilAnOperationNeedsOne) {
  const auto run = RunHeadless([](Terminal& terminal) { terminal.TermSetTitle("t"); }, "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "no window\n");
}

TEST(Terminal, CtrlCStopsWith255AndTheWindowStaysInactiveUntilClosed) {
  const auto run = RunHeadless(
      [](Terminal& terminal) {
        terminal.TermSetTitle("first");
        terminal.TermWrite("x");
        terminal.TermSetTitle("second");  // the caption of the window does not change yet
        terminal.TermReadKey();
      },
      std::string("\x03") + "typed later\x03");
  // The keys after the first Ctrl+C, a second Ctrl+C among them, reach a window whose program has
  // already stopped, and they do not change the exit code.
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.output.substr(0, run.output.find('\n')), "caption: (Inactive second)");
}

// The display has no events at all, so the first key wait closes the window. The state is then
// Gone, which is why EndOfProgram neither sets an inactive caption nor destroys the window a
// second time.
TEST(Terminal, ClosingTheWindowWhileRunningStopsWith255) {
  ScriptDisplay display;
  Terminal terminal(display, "t");
  try {
    terminal.TermReadKey();
    FAIL() << "the key wait returned";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exit_code, 255);
  }
  EXPECT_EQ(terminal.window_state(), Terminal::WindowState::Gone);
  EXPECT_EQ(display.destroyed, 1);
  // Each showing of the caret needs its own hiding, even when the wait ends by an exception.
  EXPECT_EQ(display.caret_shows, display.caret_hides);
  terminal.EndOfProgram();  // nothing left to do
  EXPECT_EQ(display.captions, std::vector<std::string>{"t"});
}

// The first Break arrives while the program runs and stops it. EndOfProgram then makes the window
// inactive and waits for it to be closed, and in that wait a Break counts for nothing.
TEST(Terminal, CtrlBreakStopsButOnlyWhileBreakCheckingIsOn) {
  ScriptDisplay display;
  display.on_wait = {{WindowEvent::Type::Break}, {WindowEvent::Type::Break}};
  Terminal terminal(display, "t");
  EXPECT_THROW(terminal.TermReadKey(), ProgramStop);
  terminal.EndOfProgram();  // the second Break is ignored; then the window is closed
  EXPECT_EQ(display.captions, (std::vector<std::string>{"t", "(Inactive t)"}));
  EXPECT_EQ(display.set_active, std::vector<bool>{false});
  EXPECT_EQ(terminal.window_state(), Terminal::WindowState::Gone);
}

TEST(KeyBuffer, HoldsSixtyFourCharactersTypedDuringOutput) {
  ScriptDisplay display;
  for (int i = 0; i < 70; ++i)
    display.pending.push_back(Typed(static_cast<char>('!' + i)));
  Terminal terminal(display, "t");
  // Without this write the 70 keys would not be taken in during output. The buffer keeps the first
  // 64, from '!' to '!' + 63, and drops the last six.
  terminal.TermWrite("x");  // output processes the pending events
  std::string keys;
  try {
    for (;;)
      keys.push_back(static_cast<char>(terminal.TermReadKey()));
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exit_code, 255);
  }
  ASSERT_EQ(keys.size(), 64u);
  EXPECT_EQ(keys.front(), '!');
  EXPECT_EQ(keys.back(), static_cast<char>('!' + 63));
  // The 65th read is the one that finds the buffer empty, so it alone shows the caret before the
  // window closes.
  EXPECT_EQ(display.caret_shows, 1);  // the first 64 keys were there without waiting
}

// Keys that pile up while the program cannot run (stopped, or busy elsewhere) arrive all at once
// when a key wait wakes: the wait takes in everything pending before it hands out the first key,
// so the buffer's limit holds for them too, whether keys are read one by one or as a line.
TEST(KeyBuffer, KeepsSixtyFourOfTheKeysThatPiledUpDuringAWait) {
  std::string piled;
  for (int i = 0; i < 100; ++i)
    piled += static_cast<char>('A' + i % 26);
  const std::string kept = piled.substr(0, kKeyBufferSize);
  {
    ScriptDisplay display;
    for (const char c : piled)
      display.piled_up.push_back(Typed(c));
    Terminal terminal(display, "t");
    std::string keys;
    try {
      for (;;)
        keys.push_back(static_cast<char>(terminal.TermReadKey()));
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exit_code, 255);
    }
    EXPECT_EQ(keys, kept);
  }
  {
    ScriptDisplay display;
    for (const char c : piled)
      display.piled_up.push_back(Typed(c));
    // Enter is given apart from the pile. As the 101st piled key it would be dropped along with
    // the other keys past the 64th, and the line would not end.
    display.Type("\r");
    Terminal terminal(display, "t");
    EXPECT_EQ(terminal.TermRead().view(), kept);
    EXPECT_EQ(display.Row(0), kept + std::string(kScreenColumns - kept.size(), ' '));
  }
}

// The window shows 40 by 12 cells of a screen of 80 by 25, so the view's origin can reach row 25 -
// 12 = 13 and column 80 - 40 = 40. Ctrl+End goes to that row and End to that column. The cursor
// has stayed at row 0, column 0, so the next wait returns the view there.
TEST(KeyWait, ViewKeysMoveTheViewButNeverEndTheWait) {
  ScriptDisplay display;
  display.size = {40, 12};
  display.on_wait = {{WindowEvent::Type::ViewKey, 0, ViewKey::End, true},
                     {WindowEvent::Type::ViewKey, 0, ViewKey::End},
                     Typed('k'),
                     Typed('m')};
  Terminal terminal(display, "t");
  EXPECT_EQ(terminal.TermReadKey(), 'k');
  EXPECT_EQ(display.view_origins.back(), (CellPos{13, 40}));
  EXPECT_EQ(terminal.TermReadKey(), 'm');  // the next wait first brings the cursor back into view
  EXPECT_EQ(display.view_origins.back(), (CellPos{0, 0}));
}

TEST(KeyWait, AScrollBarThumbSetsTheViewWithoutEndingTheWait) {
  ScriptDisplay display;
  display.size = {40, 12};
  WindowEvent thumb{WindowEvent::Type::ViewTo};
  thumb.view_origin = {20, 33};  // beyond the last row: held to 13
  display.on_wait = {thumb, Typed('k')};
  Terminal terminal(display, "t");
  EXPECT_EQ(terminal.TermReadKey(), 'k');
  EXPECT_EQ(display.view_origins.back(), (CellPos{13, 33}));
}

// The caret shows when a wait begins with the focus, hides when the focus leaves, shows again when
// it returns, and hides once a key ends the wait. That makes two of each in the first block.
TEST(KeyWait, TheCaretShowsOnlyWhileTheWindowHasTheFocus) {
  WindowEvent focus_out{WindowEvent::Type::Focus};
  WindowEvent focus_in{WindowEvent::Type::Focus};
  focus_in.focused = true;
  {
    ScriptDisplay display;
    display.on_wait = {focus_out, focus_in, Typed('k')};
    Terminal terminal(display, "t");
    terminal.TermReadKey();
    EXPECT_EQ(display.caret_shows, 2);
    EXPECT_EQ(display.caret_hides, 2);
  }
  {
    ScriptDisplay display;  // the focus left before the wait: no caret until it comes back
    // A pending event is taken in before the wait would show the caret, so the terminal already
    // knows that the focus is gone. The key 'k' still ends the wait, as typing does not depend on
    // the caret.
    display.pending = {focus_out};
    display.on_wait = {Typed('k'), focus_in, Typed('m')};
    Terminal terminal(display, "t");
    terminal.TermReadKey();
    EXPECT_EQ(display.caret_shows, 0);
    terminal.TermReadKey();
    EXPECT_EQ(display.caret_shows, 1);
    EXPECT_EQ(display.caret_hides, 1);
  }
}

TEST(KeyWait, ResizeKeepsTheCursorInView) {
  ScriptDisplay display;
  display.on_wait = {{WindowEvent::Type::Resize}, Typed('k')};
  Terminal terminal(display, "t");
  terminal.TermWrite(std::string(79, 'x'));
  // The new size is set after the write, and the Resize event only tells the terminal to look at
  // it. The cursor is in column 79, so a window 20 columns wide has to start at column 60 to show
  // it.
  display.size = {20, 5};
  terminal.TermReadKey();
  EXPECT_EQ(display.view_origins.back(), (CellPos{0, 60}));
}

TEST(Terminal, BellBeepsWithoutMovingTheCursor) {
  ScriptDisplay display;
  Terminal terminal(display, "t");
  terminal.TermWrite("a\ab");
  EXPECT_EQ(display.beeps, 1);
}

// All cases share one terminal, so their order matters: each row list depends on where the cases
// before it left the cursor and the text. After "ab" on row 0, one line end and three CRs put the
// cursor on row 4. The 81 characters then fill row 4 and spill one onto row 5, and the clear
// redraws just rows 0, 4 and 5, which held text.
TEST(Terminal, DrawsOnlyTheRowsThatChanged) {
  ScriptDisplay display;
  display.pending = {{WindowEvent::Type::Repaint}};
  Terminal terminal(display, "t");
  terminal.TermWrite("a");  // every row for the new window, row 0, then every row for the repaint
  EXPECT_EQ(display.drawn_rows.size(), 2u * kScreenRows + 1);

  const struct {
    const char* what;
    void (*operation)(Terminal&);
    std::vector<int> rows;
  } cases[] = {
      {"one character", [](Terminal& t) { t.TermWrite("b"); }, {0}},
      {"a line end", [](Terminal& t) { t.TermWriteLn(); }, {}},
      {"what a row already shows", [](Terminal& t) { t.TermWrite("\r\r\r"); }, {}},
      {"a row written after a wrap",
       [](Terminal& t) { t.TermWrite(std::string(kScreenColumns + 1, 'c')); }, {4, 5}},
      {"a clear", [](Terminal& t) { t.TermClear(); }, {0, 4, 5}},
      {"a clear of a blank screen", [](Terminal& t) { t.TermClear(); }, {}},
  };
  for (const auto& c : cases) {
    display.drawn_rows.clear();
    c.operation(terminal);
    EXPECT_EQ(display.drawn_rows, c.rows) << c.what;
  }
}

TEST(Terminal, TheTitleIsCutTo79CharactersOrAtANul) {
  ScriptDisplay display;
  Terminal terminal(display, std::string(100, 'p'));
  terminal.TermClear();
  EXPECT_EQ(display.captions.at(0), std::string(79, 'p'));
  // The length of 10 is given explicitly because a string_view made from the literal alone would
  // stop at the NUL, and the terminal would never get to cut the title there.
  terminal.TermSetTitle(std::string_view("new\0hidden", 10));
  terminal.EndOfProgram();
  EXPECT_EQ(display.captions.at(1), "(Inactive new)");
}

// The default title is the program file's path, which costs a look at the file system: it is
// asked for only when the window needs a title that the program has not set.
int default_title_asked = 0;
// 90 characters are more than a caption takes, so the second case also shows that the default
// title is cut to 79.
std::string CountedDefaultTitle() {
  ++default_title_asked;
  return std::string(90, 'd');
}

// A title set after the window exists leaves its caption alone until the program ends, so the
// second case shows the default title first and "set" only in the inactive caption.
TEST(Terminal, TheDefaultTitleIsAskedForOnlyWhenTheWindowNeedsIt) {
  const struct {
    const char* what;
    void (*operations)(Terminal&);
    std::vector<std::string> captions;
    int asked;
  } cases[] = {
      {"a title set before the window",
       [](Terminal& t) {
         t.TermSetTitle("set");
         t.TermClear();
       },
       {"set", "(Inactive set)"},
       0},
      {"the window first",
       [](Terminal& t) {
         t.TermClear();
         t.TermSetTitle("set");
       },
       {std::string(79, 'd'), "(Inactive set)"},
       1},
      {"no window", [](Terminal&) {}, {}, 0},
  };
  for (const auto& c : cases) {
    default_title_asked = 0;
    ScriptDisplay display;
    // The function itself is passed, not its result, so the terminal decides whether and when to
    // call it.
    Terminal terminal(display, CountedDefaultTitle);
    c.operations(terminal);
    terminal.EndOfProgram();
    EXPECT_EQ(display.captions, c.captions) << c.what;
    EXPECT_EQ(default_title_asked, c.asked) << c.what;
  }
}

// A process's end that the test can see: it carries the exit code out instead of exiting.
struct EndSeen {
  int exit_code;
};
class RecordingProcessEnd final : public ProcessEnd {
 public:
  // End must not return, so it leaves by throwing. EndSeen is a type of its own, which lets the
  // test tell this end from a ProgramStop.
  [[noreturn]] void End(int exit_code) override { throw EndSeen{exit_code}; }
};

// With the process's end set, TermClose destroys the window and then ends the process at once,
// with 0, instead of unwinding as a stop.
TEST(Terminal, TermCloseEndsTheProcessThroughItsEndWhenOneIsSet) {
  ScriptDisplay display;
  Terminal terminal(display, "t");
  RecordingProcessEnd end;
  terminal.EndProcessAtClose(end);
  int ended_with = -1;
  try {
    // The write creates the window, so that TermClose has one to destroy.
    terminal.TermWrite("x");
    terminal.TermClose();
  } catch (const EndSeen& seen) {
    ended_with = seen.exit_code;
  } catch (const ProgramStop&) {
    ADD_FAILURE() << "TermClose unwound as a stop";
  }
  EXPECT_EQ(ended_with, 0);
  EXPECT_EQ(display.destroyed, 1);
  EXPECT_EQ(terminal.window_state(), Terminal::WindowState::Gone);
}

}  // namespace
}  // namespace triliza
