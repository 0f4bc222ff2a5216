// Puts the user's terminal back as the display found it. One routine serves every way out: the
// normal end, a suspend, exit(), and the crash handlers, so it uses async-signal-safe calls only
// and does nothing when run again.
#pragma once

#include <termios.h>

#include <string_view>

namespace triliza {

// From now on the restore writes `undo` to `fd` and puts back `modes`. The crash handlers and an
// exit handler are installed on the first call.
void ArmTerminalRestore(int fd, const termios& modes, std::string_view undo);

// Restores once after each arming; async-signal-safe.
void RestoreTerminal() noexcept;

}  // namespace triliza
