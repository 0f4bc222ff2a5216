// What the command line needs of the platform: the window displays it offers besides the headless
// one (the text terminal and the desktop window on Linux, the native window on Windows), which
// display runs when none is named, and the standard channels made ready. Each platform has its own
// file behind this (launch_posix.cpp, win32/launch_win32.cpp).
#pragma once

#include <array>
#include <string_view>

#include "frame/program.h"

namespace triliza {

// The platform's lines of --help, translated, each ended by a line end.
struct DisplayHelp {
  const char* usage;                          // the usage line and the program's purpose
  std::array<const char*, 2> window_options;  // --display=NAME for each window display, or ""
  const char* default_choice;                 // which display runs without --display
};
DisplayHelp PlatformDisplayHelp();

// Before anything is read or written: a reader that goes away makes a write fail, reported like
// any other, instead of ending the process; the channels carry bytes as they are.
void PrepareStandardChannels();

// Whether --display=`name` names a window display of this build.
bool IsWindowDisplay(std::string_view name);

// "headless", or a window display's name: the one used without --display.
std::string_view DefaultDisplay();

// Runs the block on the window display called `name` and returns the exit code. A window that
// cannot be had ends the run with 2 when the user `asked` for it, and otherwise runs it on
// `run_headless` instead.
int RunWindowDisplay(std::string_view name, bool asked, const ProgramBlock& block,
                     int (*run_headless)());

}  // namespace triliza
