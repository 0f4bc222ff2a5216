// The program frame: start-up in its fixed order, the program block, and every way the run ends.
#pragma once

#include <functional>

#include "frame/terminal.h"
#include "frame/display.h"

namespace triliza {

// The program's own statements, run once the terminal is ready.
using ProgramBlock = std::function<void(Terminal& terminal)>;

// Runs the block on a terminal shown by `display` and returns the process's exit code: 0 after
// TermClose or the block's end, 1 after a failure report, 255 after a break or the window closed
// while running. Every end but TermClose leaves a window that exists inactive until it is closed.
int RunProgram(Display& display, const ProgramBlock& block);

// What is left to do once a process's run has ended: given the run's exit code, it does the
// process's last work and gives the code the process exits with.
using ProcessFinish = std::function<int(int exit_code)>;

// RunProgram for a run that is the whole process: every end goes through `finish`, and then the
// process exits with what it gives. TermClose ends the process where it is called, as in a
// program of its own, so the normal end unwinds nothing; the other ends are as in RunProgram.
[[noreturn]] void RunProcess(Display& display, const ProgramBlock& block,
                             const ProcessFinish& finish);

}  // namespace triliza
