// triliza: the command line, the choice of display, and the game's program block.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "frame/program.h"
#include "game/play_round.h"
#include "platform/display_choice.h"
#include "platform/headless_program.h"
#include "platform/key_source.h"
#include "platform/text_sink.h"
#include "platform/tty/tty_checks.h"
#include "platform/tty/tty_display.h"
#include "platform/window_loader.h"
#include "text/messages.h"

namespace {

using triliza::Translate;

constexpr int kExitUsage = 2;

void ProgramBlock(triliza::Terminal& terminal) {
  triliza::PlayRound(terminal);
  terminal.TermReadKey();
  terminal.TermClose();
}

// Standard output could not take what the program had to write: closed, full, or a reader that
// went away. Said in one line on standard error.
constexpr int kExitWriteFailed = 3;

int ReportWriteFailure(int error) {
  std::fprintf(stderr, Translate("triliza: cannot write to standard output: %s\n"),
               std::strerror(error));
  return kExitWriteFailed;
}

// The end of a command whose output went through C's buffered standard output: a write that
// failed then, or fails now as the buffer is flushed, is reported.
int FinishStandardOutput() {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  return ReportWriteFailure(errno != 0 ? errno : EIO);
}

// Plain C output: the program never needs the C++ streams, which cost start-up time. One message
// for each option, so that a translation follows the options one by one.
int PrintHelp() {
  for (const char* part : {
           Translate("Usage: triliza [--display=tty|window|headless]\n"
                     "A round of tic-tac-toe in Greek for two players at one keyboard.\n"
                     "\n"),
           Translate("  --display=tty       show the window in this text terminal; F10 or a click\n"
                     "                      on its [X] closes it, Ctrl-Z suspends the game\n"),
           Translate("  --display=window    show the window on the desktop (X11 or Wayland);\n"
                     "                      Ctrl+plus and Ctrl+minus change the font size\n"),
           Translate("  --display=headless  read keys from standard input (UTF-8) and write the\n"
                     "                      window's last state to standard output\n"),
           Translate("  --help              show this help and exit\n"),
           Translate("  --version           show the version and exit\n"),
           Translate("\n"
                     "Without --display, the text terminal is used when standard input and output\n"
                     "are terminals; otherwise the desktop window when DISPLAY or WAYLAND_DISPLAY\n"
                     "is set and standard input is neither a pipe nor a file; otherwise the\n"
                     "headless display.\n"),
           Translate("Exit codes: 0 after the round, 1 after a failure report, 255 after Ctrl-C or\n"
                     "closing the window, 2 for a bad command line or a terminal or desktop that\n"
                     "cannot show the window, 3 when standard output cannot be written.\n"),
       }) {
    std::fputs(part, stdout);
  }
  return FinishStandardOutput();
}

int RunHeadless() {
  triliza::FdKeySource keys(STDIN_FILENO);
  triliza::FdTextSink out(STDOUT_FILENO);
  const int exit_code = triliza::RunHeadlessProgram(ProgramBlock, keys, out);
  return out.error() == 0 ? exit_code : ReportWriteFailure(out.error());
}

// The window in this text terminal; refused before anything is drawn when the terminal cannot
// show it.
int RunTty() {
  const std::string codeset = triliza::PrepareLocale();
  const auto facts = triliza::ProbeTty(STDIN_FILENO, STDOUT_FILENO, codeset);
  if (const auto reason = triliza::RefusalReason(facts)) {
    std::fprintf(stderr,
                 Translate("triliza: cannot show the window here: %s; use --display=headless "
                           "instead\n"),
                 reason->c_str());
    return kExitUsage;
  }
  triliza::TtyDisplay display(STDIN_FILENO, STDOUT_FILENO, codeset);
  return triliza::RunProgram(display, ProgramBlock);
}

// The desktop window, from its module. Without one the run is headless when the choice was the
// program's own, and refused when the user asked for the window.
int RunWindow(bool asked) {
  std::string why;
  const auto display = triliza::LoadWindowDisplay(why);
  if (display == nullptr) {
    std::fprintf(stderr, Translate("triliza: cannot show the window on the desktop: %s\n"),
                 why.c_str());
    return asked ? kExitUsage : RunHeadless();
  }
  return triliza::RunProgram(*display, ProgramBlock);
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away makes a write fail, reported like any other, instead of ending the
  // process before its exit code is known.
  std::signal(SIGPIPE, SIG_IGN);
  std::optional<triliza::DisplayKind> asked;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return PrintHelp();
    if (argument == "--version") {
      std::fputs("triliza " TRILIZA_VERSION "\n", stdout);
      return FinishStandardOutput();
    }
    if (argument == "--display=tty") {
      asked = triliza::DisplayKind::Tty;
    } else if (argument == "--display=window") {
      asked = triliza::DisplayKind::Window;
    } else if (argument == "--display=headless") {
      asked = triliza::DisplayKind::Headless;
    } else {
      std::fprintf(stderr, Translate("triliza: unknown argument '%s' (try --help)\n"), argv[i]);
      return kExitUsage;
    }
  }
  switch (asked.value_or(triliza::ChooseDisplay(triliza::ProbeDisplayFacts()))) {
    case triliza::DisplayKind::Tty:
      return RunTty();
    case triliza::DisplayKind::Window:
      return RunWindow(asked.has_value());
    case triliza::DisplayKind::Headless:
      break;
  }
  return RunHeadless();
}
