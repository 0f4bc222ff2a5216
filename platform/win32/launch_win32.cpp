// The displays of a Windows build: for now headless only.
#include <fcntl.h>
#include <io.h>

#include "platform/launch.h"
#include "text/messages.h"

namespace triliza {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

}  // namespace

DisplayHelp PlatformDisplayHelp() {
  return {Translate("Usage: triliza [--display=headless]\n"
                    "A round of tic-tac-toe in Greek for two players at one keyboard.\n"
                    "\n"),
          {"", ""}, Translate("\nWithout --display, the headless display is used.\n")};
}

// Bytes as they are: text mode would turn LF into CR LF and end the input at a Ctrl-Z. Windows
// has no SIGPIPE: a write to a reader that went away fails by itself.
void PrepareStandardChannels() {
  _setmode(kStandardInput, _O_BINARY);
  _setmode(kStandardOutput, _O_BINARY);
}

bool IsWindowDisplay(std::string_view) { return false; }

std::string_view DefaultDisplay() { return "headless"; }

int RunWindowDisplay(std::string_view, bool, const ProgramBlock&, int (*run_headless)()) {
  return run_headless();
}

}  // namespace triliza
