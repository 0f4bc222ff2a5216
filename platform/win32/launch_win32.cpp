// The window display of a Windows build: the native window.
#include <fcntl.h>
#include <io.h>

#include "platform/launch.h"
#include "platform/win32/win32_display.h"

namespace triliza {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

}  // namespace

// In English only: MinGW's C library has no message catalogues.
DisplayHelp PlatformDisplayHelp() {
  return {
      "Usage: triliza [--display=window|headless]\n"
      "A round of tic-tac-toe in Greek for two players at one keyboard.\n"
      "\n",
      {"  --display=window    show the program's own window; its close button\n"
       "                      closes it\n",
       ""},
      "\n"
      "Without --display, the window is shown.\n"};
}

// Bytes as they are: text mode would turn LF into CR LF and end the input at a Ctrl-Z. Windows
// has no SIGPIPE: a write to a reader that went away fails by itself.
void PrepareStandardChannels() {
  _setmode(kStandardInput, _O_BINARY);
  _setmode(kStandardOutput, _O_BINARY);
}

bool IsWindowDisplay(std::string_view name) {
  return name == "window";
}

std::string_view DefaultDisplay() {
  return "window";
}

// A window that cannot be created counts as closed by the user at once (exit code 255).
int RunWindowDisplay(std::string_view, bool, const ProgramBlock& block, int (*)()) {
  Win32Display display;
  return RunProgram(display, block);
}

}  // namespace triliza
