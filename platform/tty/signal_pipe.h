// The signals the display answers become bytes on a pipe that its key wait also watches; the
// handlers do nothing else, and the program acts on them in its normal path.
#pragma once

#include <optional>

namespace triliza {

// Hang-up, termination, interrupt, quit, window size, continue and terminal stop. Opens the pipe
// on the first call; returns its reading end, or -1 when it could not be made.
int InstallSignalPipe();

// The next signal that arrived, oldest first, or nothing.
std::optional<int> TakeSignal();

// Stops the process as a terminal stop does; returns once it is continued.
void StopProcess();

}  // namespace triliza
