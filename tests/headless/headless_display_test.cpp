// The headless display's line form: every caption and report line stays one line of output.
#include "platform/headless/headless_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/terminal.h"
#include "platform/headless/close_signal.h"
#include "tests/support/headless_run.h"

namespace triliza {
namespace {

TEST(HeadlessOutput, ControlCharactersInTheCaptionShowAsQuestionMarks) {
  // Every control character, DEL included, after Greek text (Windows-1253 "Ω" is 0xD9); the block
  // ends there, which leaves the window inactive.
  std::string title = "\xD9";
  for (char byte = 1; byte < 0x20; ++byte)
    title += byte;
  title += "\x7F|";
  const auto run = testing::RunHeadless(
      [&](Terminal& terminal) {
        terminal.TermSetTitle(title);
        terminal.TermWrite("x");
      },
      "");
  EXPECT_EQ(run.output.substr(0, run.output.find("\ncursor: ")),
            "caption: (Inactive Ω" + std::string(32, '?') + "|)");
}

TEST(HeadlessOutput, ControlCharactersInAReportShowAsQuestionMarksAndCrLfStillEndsALine) {
  StringKeySource keys("");
  StringTextSink out;
  HeadlessDisplay display(keys, out);
  display.ShowMessageBox("Title\n\xD9", "one\ntwo\tthree\r\nfour\x7F\rfive\r\n");
  EXPECT_EQ(out.text(), "message box: Title?Ω\none?two?three\nfour??five\n\n");
}

// Keys come from the descriptor a buffer at a time: a script several buffers long arrives whole and
// in order, every byte value included, and the end stays the end.
TEST(HeadlessKeys, AScriptLongerThanTheReadBufferArrivesWholeThenEnds) {
  std::string script;
  for (int i = 0; i < 5000; ++i)
    script += static_cast<char>(i * 7 % 256);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ASSERT_EQ(write(pipe_ends[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  close(pipe_ends[1]);
  FdKeySource keys(pipe_ends[0]);
  std::string read;
  for (int byte = keys.NextByte(); byte != KeySource::kEnd; byte = keys.NextByte())
    read += static_cast<char>(byte);
  close(pipe_ends[0]);
  EXPECT_EQ(read, script);
  EXPECT_EQ(keys.NextByte(), KeySource::kEnd);
}

// SIGTERM that comes while the program writes, with keys still to read, closes the window at the
// next event check: the run ends as a close, and the window is written as it was last drawn. In a
// process of its own, since the watch lasts for the rest of the process.
TEST(HeadlessClose, SigtermWhileTheProgramWritesClosesAtTheNextEventCheck) {
  EXPECT_EXIT(
      {
        WatchCloseSignal();
        std::raise(SIGTERM);
        const auto run = testing::RunHeadless(
            [](Terminal& terminal) {
              terminal.TermWrite("written");
              terminal.TermWriteLn();
              terminal.TermWrite("never shown");
              terminal.TermReadKey();
            },
            "keys never read");
        std::fputs(run.output.c_str(), stderr);
        std::_Exit(run.exit_code);
      },
      ::testing::ExitedWithCode(255), "^caption: [^\n]*\ncursor: 0 7\nwritten\n\n");
}

}  // namespace
}  // namespace triliza
