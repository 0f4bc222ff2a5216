// The end of the run, carried up to the program block from wherever the program stops.
#pragma once

namespace triliza {

struct ProgramStop {
  int exit_code;
};

inline constexpr int kExitNormal = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;    // a bad command line, or a window that cannot be shown
inline constexpr int kExitWriteFailed = 3;  // standard output could not be written
inline constexpr int kExitBreak = 255;  // Ctrl-C, Ctrl-Break, or the window closed while running

}  // namespace triliza
