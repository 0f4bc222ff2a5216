#include "platform/tty/tty_strings.h"

#include "platform/tty/terminfo.h"

namespace triliza {

namespace {

constexpr std::string_view kPushTitle = "\x1b[22;2t";
constexpr std::string_view kPopTitle = "\x1b[23;2t";
// DECSCUSR: an underline caret while the window is up; then the tty's own default shape, which
// is the user's (a tty cannot be asked for it in a way every one of them answers).
constexpr int kUnderlineCaret = 4;
constexpr std::string_view kUserCaretShape = "\x1b[0 q";

std::string Padded(const char* capability) {
  return TerminfoOutput(TerminfoString(capability));
}

// Mouse reports in the form the entry's mouse key reads: its own switch (XM) where it has one,
// else X10-encoded reports (mode 1000) or SGR-encoded ones (1006 as well).
void AddMouse(TtyStrings& strings) {
  if (const std::string toggle = TerminfoString("XM"); !toggle.empty()) {
    strings.enter += TerminfoOutput(TerminfoWith(toggle, 1));
    strings.undo += TerminfoOutput(TerminfoWith(toggle, 0));
    return;
  }
  const std::string key = TerminfoString("kmous");
  if (key == "\x1b[M") {
    strings.enter += "\x1b[?1000h";
    strings.undo += "\x1b[?1000l";
  } else if (key == "\x1b[<") {
    strings.enter += "\x1b[?1000h\x1b[?1006h";
    strings.undo += "\x1b[?1006l\x1b[?1000l";
  }
}

// The title changes only where it can be put back: the entry's own screen switch saves and
// restores it (xterm's), or the tty keeps a stack of titles.
void AddTitle(TtyStrings& strings, std::string_view term) {
  std::string start;
  std::string end;
  if (TerminfoFlag("XT")) {
    start = "\x1b]2;";
    end = "\a";
  } else {
    start = TerminfoString("tsl");
    end = TerminfoString("fsl");
  }
  if (start.empty() || end.empty()) return;
  const bool saved_by_screen_switch =
      TerminfoString("smcup").find("\x1b[22;") != std::string::npos &&
      TerminfoString("rmcup").find("\x1b[23;") != std::string::npos;
  if (!saved_by_screen_switch) {
    if (!KeepsTitleStack(term)) return;
    strings.enter += kPushTitle;
    strings.undo += kPopTitle;
  }
  strings.title_start = TerminfoOutput(start);
  strings.title_end = TerminfoOutput(end);
}

}  // namespace

bool KeepsTitleStack(std::string_view term) {
  return term == "tmux" || term.starts_with("tmux-");
}

TtyStrings LearnTtyStrings(std::string_view term) {
  TtyStrings strings;
  strings.caret_on = Padded("cnorm");
  strings.caret_off = Padded("civis");
  strings.enter_screen = Padded("smcup");
  AddMouse(strings);
  AddTitle(strings, term);
  if (const std::string shape = TerminfoString("Ss"); !shape.empty()) {
    strings.enter += TerminfoOutput(TerminfoWith(shape, kUnderlineCaret));
    strings.undo += kUserCaretShape;
  }
  strings.undo += Padded("sgr0");
  strings.undo += strings.caret_on;
  // Without a screen of its own the window is cleared away rather than left behind.
  const std::string leave_screen = Padded("rmcup");
  strings.undo += leave_screen.empty() ? Padded("clear") : leave_screen;
  return strings;
}

}  // namespace triliza
