// What the display sends to this kind of tty, decided from its terminfo entry: nothing that the
// entry (or the short list of terminal families below) does not say the tty understands.
#pragma once

#include <string>
#include <string_view>

namespace triliza {

struct TtyStrings {
  std::string caret_on;
  std::string caret_off;
  std::string enter_screen;  // the other screen, where the entry has one
  std::string enter;         // mouse reports, the caret's shape, the title kept aside
  std::string undo;          // the opposite of both, and the user's screen back
  std::string title_start;   // empty when the title is left alone
  std::string title_end;
};

// Terminal families whose title stack (CSI 22;2t saves the title, CSI 23;2t restores it) their
// terminfo entries do not describe: tmux (3.x).
bool KeepsTitleStack(std::string_view term);

// For `term`, whose entry is the loaded one. Every string is padded as the tty needs.
TtyStrings LearnTtyStrings(std::string_view term);

}  // namespace triliza
