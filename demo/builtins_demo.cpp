// builtins_demo: calls one built-in of the language-support layer with arguments from the
// command line and prints the call and its result on the headless display. A floating-point
// fault ends the run through the failure report, as in any program. With --bits, a numeric
// built-in is called on exact arguments instead and its result printed exactly (bits_mode.h).
#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "builtins/builtins.h"
#include "demo/bits_mode.h"
#include "demo/real_argument.h"
#include "frame/program.h"
#include "frame/program_stop.h"
#include "langsupport/print_line.h"
#include "platform/headless/headless_program.h"
#include "platform/headless/key_source.h"
#include "platform/headless/text_sink.h"
#include "platform/launch.h"
#include "platform/standard_output.h"
#include "text/host_text.h"

namespace {

enum class Builtin { Tangent, NaturalLog, Power, FileExists };

struct Call {
  Builtin builtin = Builtin::Tangent;
  triliza::Extended x;
  triliza::Extended y;
  triliza::ShortString name;  // FileExists's argument, Windows-1253
};

// The program block takes no arguments of its own: the parsed command line waits here.
Call the_call;

// A wrong count, an unknown name or an unreadable number gives nullopt, which main answers with
// the usage text.
std::optional<Call> ParseCall(int argc, char** argv) {
  if (argc < 3) return std::nullopt;
  const std::string_view builtin = argv[1];
  Call call;
  // Tested before a number is read, because a file name need not be one. With a wrong count,
  // fileexists falls through and still ends as nullopt.
  if (builtin == "fileexists" && argc == 3) {
    call.builtin = Builtin::FileExists;
    call.name.Assign(triliza::HostTextToCp1253(argv[2]));
    return call;
  }
  const auto x = triliza::demo::ReadRealText(argv[2]);
  if (!x) return std::nullopt;
  call.x = *x;
  if (builtin == "tangent" && argc == 3) {
    call.builtin = Builtin::Tangent;
  } else if (builtin == "naturallog" && argc == 3) {
    call.builtin = Builtin::NaturalLog;
  } else if (builtin == "power" && argc == 4) {
    // argv[3] is an argument just when argc is 4, so the second number is read inside this branch.
    const auto y = triliza::demo::ReadRealText(argv[3]);
    if (!y) return std::nullopt;
    call.builtin = Builtin::Power;
    call.y = *y;
  } else {
    return std::nullopt;
  }
  return call;
}

// CheckIO comes after both writes, so one check follows the text and its line end.
void PrintStatement(triliza::Terminal& terminal, std::span<const triliza::PrintItem> items) {
  terminal.TermWrite(triliza::PrintLine(items).view());
  terminal.TermWriteLn();
  terminal.CheckIO();
}

// Runs the call that main stored. Each case prints the name and arguments before it calls the
// built-in, so that they have been written by the time a fault ends the run.
void ProgramBlock(triliza::Terminal& terminal) {
  using triliza::RealItem;
  using triliza::StringItem;
  const Call& call = the_call;
  switch (call.builtin) {
    case Builtin::Tangent: {
      const triliza::ShortString name("Tangent");
      // The temporary array lives until the full statement ends, long enough for the span that
      // PrintStatement takes of it.
      PrintStatement(terminal, std::array{StringItem(name), RealItem(call.x)});
      const triliza::Extended result = triliza::Tangent(call.x);
      PrintStatement(terminal, std::array{RealItem(result)});
      break;
    }
    case Builtin::NaturalLog: {
      const triliza::ShortString name("NaturalLog");
      PrintStatement(terminal, std::array{StringItem(name), RealItem(call.x)});
      const triliza::Extended result = triliza::NaturalLog(call.x);
      PrintStatement(terminal, std::array{RealItem(result)});
      break;
    }
    case Builtin::Power: {
      const triliza::ShortString name("Power");
      PrintStatement(terminal, std::array{StringItem(name), RealItem(call.x), RealItem(call.y)});
      const triliza::Extended result = triliza::Power(call.x, call.y);
      PrintStatement(terminal, std::array{RealItem(result)});
      break;
    }
    case Builtin::FileExists: {
      const triliza::ShortString name("FileExists");
      PrintStatement(terminal, std::array{StringItem(name), StringItem(call.name)});
      const bool result = triliza::FileExists(call.name);
      PrintStatement(terminal, std::array{triliza::BooleanItem(result)});
      break;
    }
  }
  // Reached after a result has been printed; a FatalError thrown by a built-in leaves the block
  // before this.
  terminal.TermClose();
}

// `out` is stdout for --help and stderr for a bad command line, which keeps the complaint apart
// from regular output.
void PrintUsage(std::FILE* out) {
  std::fputs(
      "Usage: builtins_demo tangent X | naturallog X | power X Y | fileexists NAME\n"
      "Calls the built-in and shows the headless window: the call, then its result, or the\n"
      "failure report. Keys come from standard input, as for triliza --display=headless.\n"
      "Exit codes: 0 after the result, 1 after a failure report, 2 for a bad command line,\n"
      "3 when standard output cannot be written.\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  triliza::PrepareStandardChannels();
  triliza::FindMessageCatalogues();
  if (argc >= 2 && std::string_view(argv[1]) == "--bits") {
    // With no words after --bits the span is empty, which RunBits answers as a usage error. The
    // test stands before ParseCall, which does not know --bits.
    return triliza::demo::RunBits(std::span(argv + 2, argv + argc));
  }
  // --help counts when it stands alone; with more words it goes to ParseCall, which refuses it.
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    PrintUsage(stdout);
    return triliza::FinishStandardOutput();
  }
  const auto call = ParseCall(argc, argv);
  if (!call) {
    PrintUsage(stderr);
    return triliza::kExitUsage;
  }
  // ProgramBlock reads this, so it has to be set before the run starts.
  the_call = *call;
  triliza::FdKeySource keys(STDIN_FILENO);
  triliza::FdTextSink out(STDOUT_FILENO);
  const int exit_code = triliza::RunHeadlessProgram(ProgramBlock, keys, out);
  // The sink's error is asked for after the run, so that it covers what the run wrote.
  return triliza::ExitCodeAfterOutput(exit_code, out.error());
}
