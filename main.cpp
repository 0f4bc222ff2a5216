// triliza: the command line, the choice of display, and the game's program block.
#include <cstdio>
#include <optional>
#include <string_view>

#include "frame/program.h"
#include "frame/program_stop.h"
#include "game/play_round.h"
#include "platform/headless/headless_program.h"
#include "platform/headless/key_source.h"
#include "platform/launch.h"
#include "platform/headless/text_sink.h"
#include "platform/standard_output.h"
#include "text/messages.h"

namespace {

using triliza::FinishStandardOutput;
using triliza::Translate;

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

void ProgramBlock(triliza::Terminal& terminal) {
  triliza::PlayRound(terminal);
  terminal.TermReadKey();
  terminal.TermClose();
}

// Plain C output: the program never needs the C++ streams, which cost start-up time. One message
// for each option, so that a translation follows the options one by one.
int PrintHelp() {
  const triliza::DisplayHelp platform = triliza::PlatformDisplayHelp();
  std::fputs(platform.usage, stdout);
  for (const triliza::DisplayEntry& display : triliza::Displays()) {
    std::fputs(display.help(), stdout);
  }
  for (const char* part : {
           Translate("  --help              show this help and exit\n"),
           Translate("  --version           show the version and exit\n"),
           platform.default_choice,
           Translate("Exit codes: 0 after the round, 1 after a failure report, 255 after Ctrl-C or\n"
                     "closing the window, 2 for a bad command line or a terminal or desktop that\n"
                     "cannot show the window, 3 when standard output cannot be written.\n"),
       }) {
    std::fputs(part, stdout);
  }
  return FinishStandardOutput();
}

// The headless run is the whole process: it ends in RunHeadlessProcess, at TermClose on the
// normal end.
int RunHeadless() {
  triliza::FdKeySource keys(kStandardInput);
  triliza::FdTextSink out(kStandardOutput);
  triliza::RunHeadlessProcess(ProgramBlock, keys, out, [&out](int exit_code) {
    return triliza::ExitCodeAfterOutput(exit_code, out.error());
  });
}

}  // namespace

int main(int argc, char** argv) {
  triliza::PrepareStandardChannels();
  triliza::FindMessageCatalogues();
  std::optional<triliza::DisplayKind> asked;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return PrintHelp();
    if (argument == "--version") {
      std::fputs("triliza " TRILIZA_VERSION "\n", stdout);
      return FinishStandardOutput();
    }
    constexpr std::string_view kDisplayOption = "--display=";
    asked = argument.starts_with(kDisplayOption)
                ? triliza::DisplayNamed(argument.substr(kDisplayOption.size()))
                : std::nullopt;
    if (!asked) {
      std::fprintf(stderr, Translate("triliza: unknown argument '%s' (try --help)\n"), argv[i]);
      return triliza::kExitUsage;
    }
  }
  const triliza::DisplayKind display = asked ? *asked : triliza::DefaultDisplay();
  return triliza::RunDisplay(display, asked.has_value(), ProgramBlock, RunHeadless);
}
