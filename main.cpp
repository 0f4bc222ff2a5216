// triliza: the command line, the choice of display, and the game's program block.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "frame/program.h"
#include "game/play_round.h"
#include "platform/headless_program.h"
#include "platform/key_source.h"
#include "platform/text_sink.h"
#include "platform/tty/tty_checks.h"
#include "platform/tty/tty_display.h"

namespace {

constexpr int kExitUsage = 2;

enum class DisplayChoice { Automatic, Tty, Headless };

void ProgramBlock(triliza::Terminal& terminal) {
  triliza::PlayRound(terminal);
  terminal.TermReadKey();
  terminal.TermClose();
}

// Plain C output: the program never needs the C++ streams, which cost start-up time.
void PrintHelp() {
  std::fputs(
      "Usage: triliza [--display=tty|headless]\n"
      "A round of tic-tac-toe in Greek for two players at one keyboard.\n"
      "\n"
      "  --display=tty       show the window in this text terminal; F10 or a click\n"
      "                      on its [X] closes it, Ctrl-Z suspends the game\n"
      "  --display=headless  read keys from standard input (UTF-8) and write the\n"
      "                      window's last state to standard output\n"
      "  --help              show this help and exit\n"
      "  --version           show the version and exit\n"
      "\n"
      "Without --display, the text terminal is used when standard input and output\n"
      "are terminals, and the headless display otherwise.\n"
      "Exit codes: 0 after the round, 1 after a failure report, 255 after Ctrl-C or\n"
      "closing the window, 2 for a bad command line or a terminal that cannot show\n"
      "the window.\n",
      stdout);
}

int RunHeadless() {
  // A reader that went away must not end the run before its exit code is known.
  std::signal(SIGPIPE, SIG_IGN);
  triliza::FdKeySource keys(STDIN_FILENO);
  triliza::FdTextSink out(STDOUT_FILENO);
  return triliza::RunHeadlessProgram(ProgramBlock, keys, out);
}

// The window in this text terminal; refused before anything is drawn when the terminal cannot
// show it.
int RunTty() {
  const std::string codeset = triliza::PrepareLocale();
  const auto facts = triliza::ProbeTty(STDIN_FILENO, STDOUT_FILENO, codeset);
  if (const auto reason = triliza::RefusalReason(facts)) {
    std::fprintf(stderr,
                 "triliza: cannot show the window here: %s; use --display=headless instead\n",
                 reason->c_str());
    return kExitUsage;
  }
  std::signal(SIGPIPE, SIG_IGN);
  triliza::TtyDisplay display(STDIN_FILENO, STDOUT_FILENO, codeset);
  return triliza::RunProgram(display, ProgramBlock);
}

}  // namespace

int main(int argc, char** argv) {
  DisplayChoice choice = DisplayChoice::Automatic;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      PrintHelp();
      return 0;
    }
    if (argument == "--version") {
      std::fputs("triliza " TRILIZA_VERSION "\n", stdout);
      return 0;
    }
    if (argument == "--display=tty") {
      choice = DisplayChoice::Tty;
    } else if (argument == "--display=headless") {
      choice = DisplayChoice::Headless;
    } else {
      std::fprintf(stderr, "triliza: unknown argument '%s' (try --help)\n", argv[i]);
      return kExitUsage;
    }
  }
  if (choice == DisplayChoice::Automatic) {
    choice = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) ? DisplayChoice::Tty
                                                           : DisplayChoice::Headless;
  }
  return choice == DisplayChoice::Tty ? RunTty() : RunHeadless();
}
