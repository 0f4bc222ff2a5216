// The rule for a program's standard output that cannot be written (closed, full, or a reader that
// went away): one line on standard error says why, and the exit code is 3, whatever the run would
// have ended with.
#pragma once

#include "frame/program_stop.h"

namespace triliza {

// Says that standard output failed with errno `error`; returns kExitWriteFailed.
int ReportWriteFailure(int error);

// The end of a command whose output went through C's buffered standard output: a write that
// failed then, or fails now as the buffer is flushed, is reported. Returns 0 or kExitWriteFailed.
int FinishStandardOutput();

// The exit code of a run whose output went straight to the descriptor: `exit_code`, unless a
// write failed with errno `write_error` (0 when none did).
int ExitCodeAfterOutput(int exit_code, int write_error);

}  // namespace triliza
