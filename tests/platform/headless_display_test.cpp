// The headless display's line form: every caption and report line stays one line of output.
#include "platform/headless_display.h"

#include <gtest/gtest.h>

#include "frame/terminal.h"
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

}  // namespace
}  // namespace triliza
