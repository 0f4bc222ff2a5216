// The table of a build's displays: each one once, with its name on the command line, its lines of
// --help, whether it suits the process when no display is named, and what runs the program on it.
// Each platform lists its own (launch_posix.cpp, win32/launch_win32.cpp); --help, the choice
// without --display and the launch all read that one list.
#pragma once

#include <span>
#include <string_view>

#include "frame/program.h"

namespace triliza {

enum class DisplayKind { Headless, Tty, Desktop, Win32 };

// What the choice without --display looks at.
struct DisplayFacts {
  bool input_is_terminal = false;
  bool output_is_terminal = false;
  bool desktop_named = false;    // DISPLAY or WAYLAND_DISPLAY is set and not empty
  bool input_is_stream = false;  // standard input is a pipe, a socket or a regular file
};

// What a display is given to run the program on.
struct DisplayRun {
  const ProgramBlock& block;
  bool asked;             // named by --display, rather than the program's own choice
  int (*run_headless)();  // the process's headless run, for a display that falls back to it
};

struct DisplayEntry {
  DisplayKind kind;
  std::string_view name;               // --display=NAME
  const char* (*help)();               // its lines of --help, translated, each ended by a line end
  bool (*suits)(const DisplayFacts&);  // whether a run without --display may use it
  int (*open)(const DisplayRun& run);  // runs the program on it and gives the exit code
};

// This build's displays in the order --help shows them, which is also the order of preference
// without --display.
std::span<const DisplayEntry> Displays();

// The headless display, the same in every build, and the last choice of every build: it suits
// any process.
const char* HeadlessHelp();
inline bool SuitsAnyProcess(const DisplayFacts&) {
  return true;
}
inline int OpenHeadless(const DisplayRun& run) {
  return run.run_headless();
}
inline constexpr DisplayEntry kHeadlessDisplay{DisplayKind::Headless, "headless", HeadlessHelp,
                                               SuitsAnyProcess, OpenHeadless};

}  // namespace triliza
