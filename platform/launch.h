// What the command line needs of the platform: the displays of this build (display_table.h), which
// one runs when none is named, and the standard channels made ready. Each platform has its own
// file behind this (launch_posix.cpp, win32/launch_win32.cpp); display_table.cpp is shared.
#pragma once

#include <optional>
#include <string_view>

#include "frame/program.h"
#include "platform/display_table.h"

namespace triliza {

// The lines of --help that speak of the displays as a whole, translated, each ended by a line end.
struct DisplayHelp {
  const char* usage;           // the usage line and the program's purpose
  const char* default_choice;  // which display runs without --display
};
DisplayHelp PlatformDisplayHelp();

// Before anything is read or written: a reader that goes away makes a write fail, reported like
// any other, instead of ending the process; the channels carry bytes as they are.
void PrepareStandardChannels();

// Before the first message of the program's own: its catalogues are found from the program's own
// place, as its modules are (beside it in the build tree, or where it is installed).
void FindMessageCatalogues();

// The display that --display=`name` names in this build, if any.
std::optional<DisplayKind> DisplayNamed(std::string_view name);

// The display used without --display, chosen for this process.
DisplayKind DefaultDisplay();

// Runs the block on `display`, one of this build's, and returns the exit code; each display's
// opener says what happens when it cannot be had. `run_headless` is the process's headless run.
int RunDisplay(DisplayKind display, bool asked, const ProgramBlock& block, int (*run_headless)());

}  // namespace triliza
