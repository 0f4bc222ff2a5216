// The displays of a Windows build: the native window and the headless display.
#include <fcntl.h>
#include <io.h>

#include <array>

#include "platform/display_choice.h"
#include "platform/launch.h"
#include "platform/win32/win32_display.h"

namespace triliza {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

// In English only: MinGW's C library has no message catalogues.
const char* Win32WindowHelp() {
  return "  --display=window    show the program's own window; its close button\n"
         "                      closes it\n";
}

// A window that cannot be created counts as closed by the user at once (exit code 255).
int RunWin32Window(const DisplayRun& run) {
  Win32Display display;
  return RunProgram(display, run.block);
}

// The window suits every run, keys piped in or not: a script names --display=headless.
constexpr std::array kDisplays{
    DisplayEntry{DisplayKind::Win32, "window", Win32WindowHelp, SuitsAnyProcess, RunWin32Window},
    kHeadlessDisplay,
};

}  // namespace

std::span<const DisplayEntry> Displays() {
  return kDisplays;
}

DisplayHelp PlatformDisplayHelp() {
  return {
      "Usage: triliza [--display=window|headless]\n"
      "A round of tic-tac-toe in Greek for two players at one keyboard.\n"
      "\n",
      "\n"
      "Without --display, the window is shown.\n"};
}

// Bytes as they are: text mode would turn LF into CR LF and end the input at a Ctrl-Z. Windows
// has no SIGPIPE: a write to a reader that went away fails by itself.
void PrepareStandardChannels() {
  _setmode(kStandardInput, _O_BINARY);
  _setmode(kStandardOutput, _O_BINARY);
}

// MinGW's C library has no message catalogues: the messages stay in English.
void FindMessageCatalogues() {}

// No display of this build looks at the channels or the environment: nothing is probed.
DisplayKind DefaultDisplay() {
  return ChooseDisplay({});
}

}  // namespace triliza
