// The window displays of a Linux build: the text terminal and the desktop window, each from its
// module.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/desktop/desktop_loader.h"
#include "platform/display_choice.h"
#include "platform/launch.h"
#include "platform/tty/tty_loader.h"
#include "text/messages.h"

namespace triliza {

namespace {

constexpr int kExitUsage = 2;

// The window in this text terminal, from its module; refused before anything is drawn when the
// terminal cannot show it.
int RunTty(const ProgramBlock& block) {
  std::string why;
  const auto display = LoadTtyDisplay(STDIN_FILENO, STDOUT_FILENO, why);
  if (display == nullptr) {
    std::fprintf(stderr,
                 Translate("triliza: cannot show the window here: %s; use --display=headless "
                           "instead\n"),
                 why.c_str());
    return kExitUsage;
  }
  return RunProgram(*display, block);
}

// The desktop window, from its module. Without one the run is headless when the choice was the
// program's own, and refused when the user asked for the window.
int RunDesktopWindow(bool asked, const ProgramBlock& block, int (*run_headless)()) {
  std::string why;
  const auto display = LoadDesktopDisplay(why);
  if (display == nullptr) {
    std::fprintf(stderr, Translate("triliza: cannot show the window on the desktop: %s\n"),
                 why.c_str());
    return asked ? kExitUsage : run_headless();
  }
  return RunProgram(*display, block);
}

}  // namespace

DisplayHelp PlatformDisplayHelp() {
  return {Translate("Usage: triliza [--display=tty|window|headless]\n"
                    "A round of tic-tac-toe in Greek for two players at one keyboard.\n"
                    "\n"),
          {Translate("  --display=tty       show the window in this text terminal; F10 or a click\n"
                     "                      on its [X] closes it, Ctrl-Z suspends the game\n"),
           Translate("  --display=window    show the window on the desktop (X11 or Wayland);\n"
                     "                      Ctrl+plus and Ctrl+minus change the font size\n")},
          Translate("\n"
                    "Without --display, the text terminal is used when standard input and output\n"
                    "are terminals; otherwise the desktop window when DISPLAY or WAYLAND_DISPLAY\n"
                    "is set and standard input is neither a pipe nor a file; otherwise the\n"
                    "headless display.\n")};
}

// A reader that goes away makes a write fail, reported like any other, instead of ending the
// process before its exit code is known.
void PrepareStandardChannels() {
  std::signal(SIGPIPE, SIG_IGN);
}

bool IsWindowDisplay(std::string_view name) {
  return name == "tty" || name == "window";
}

std::string_view DefaultDisplay() {
  switch (ChooseDisplay(ProbeDisplayFacts())) {
    case DisplayKind::Tty:
      return "tty";
    case DisplayKind::Desktop:
      return "window";
    case DisplayKind::Headless:
      break;
  }
  return "headless";
}

int RunWindowDisplay(std::string_view name, bool asked, const ProgramBlock& block,
                     int (*run_headless)()) {
  return name == "tty" ? RunTty(block) : RunDesktopWindow(asked, block, run_headless);
}

}  // namespace triliza
