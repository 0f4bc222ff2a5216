// The displays of a Linux build: the text terminal and the desktop window, each from its module,
// and the headless display.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/program_stop.h"
#include "platform/desktop/desktop_loader.h"
#include "platform/display_choice.h"
#include "platform/launch.h"
#include "platform/module_opener.h"
#include "platform/tty/tty_loader.h"
#include "text/messages.h"

namespace triliza {

namespace {

const char* TtyHelp() {
  return Translate(
      "  --display=tty       show the window in this text terminal; F10 or a click\n"
      "                      on its [X] closes it, Ctrl-Z suspends the game\n");
}

bool BothChannelsAreTerminals(const DisplayFacts& facts) {
  return facts.input_is_terminal && facts.output_is_terminal;
}

// The window in this text terminal, from its module; refused before anything is drawn when the
// terminal cannot show it.
int RunTty(const DisplayRun& run) {
  std::string why;
  const auto display = LoadTtyDisplay(STDIN_FILENO, STDOUT_FILENO, why);
  if (display == nullptr) {
    std::fprintf(stderr,
                 Translate("triliza: cannot show the window here: %s; use --display=headless "
                           "instead\n"),
                 why.c_str());
    return kExitUsage;
  }
  return RunProgram(*display, run.block);
}

const char* DesktopHelp() {
  return Translate(
      "  --display=window    show the window on the desktop (X11 or Wayland);\n"
      "                      Ctrl+plus and Ctrl+minus change the font size\n");
}

// Keys piped in mean a script, which wants the headless display even on a desktop.
bool DesktopWithoutPipedKeys(const DisplayFacts& facts) {
  return facts.desktop_named && !facts.input_is_stream;
}

// The desktop window, from its module. Without one the run is headless when the choice was the
// program's own, and refused when the user asked for the window.
int RunDesktopWindow(const DisplayRun& run) {
  std::string why;
  const auto display = LoadDesktopDisplay(why);
  if (display == nullptr) {
    std::fprintf(stderr, Translate("triliza: cannot show the window on the desktop: %s\n"),
                 why.c_str());
    return run.asked ? kExitUsage : run.run_headless();
  }
  return RunProgram(*display, run.block);
}

// The command line calls the desktop window "window", the name it has in every build.
constexpr std::array kDisplays{
    DisplayEntry{DisplayKind::Tty, "tty", TtyHelp, BothChannelsAreTerminals, RunTty},
    DisplayEntry{DisplayKind::Desktop, "window", DesktopHelp, DesktopWithoutPipedKeys,
                 RunDesktopWindow},
    kHeadlessDisplay,
};

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

DisplayFacts ProbeDisplayFacts() {
  DisplayFacts facts;
  facts.input_is_terminal = isatty(STDIN_FILENO) != 0;
  facts.output_is_terminal = isatty(STDOUT_FILENO) != 0;
  facts.desktop_named = Named("DISPLAY") || Named("WAYLAND_DISPLAY");
  struct stat input {};
  facts.input_is_stream =
      fstat(STDIN_FILENO, &input) == 0 &&
      (S_ISFIFO(input.st_mode) || S_ISSOCK(input.st_mode) || S_ISREG(input.st_mode));
  return facts;
}

}  // namespace

std::span<const DisplayEntry> Displays() {
  return kDisplays;
}

DisplayHelp PlatformDisplayHelp() {
  return {Translate("Usage: triliza [--display=tty|window|headless]\n"
                    "A round of tic-tac-toe in Greek for two players at one keyboard.\n"
                    "\n"),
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

void FindMessageCatalogues() {
  FindCataloguesWith(ProgramCatalogueFolder);
}

DisplayKind DefaultDisplay() {
  return ChooseDisplay(ProbeDisplayFacts());
}

}  // namespace triliza
