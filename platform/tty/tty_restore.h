// Puts the user's tty back as the display found it. One routine serves every way out: the
// normal end, a suspend, exit(), and the handlers of every signal that would end the process, so
// it uses async-signal-safe calls only (write and tcsetattr) and does nothing when run again.
#pragma once

#include <termios.h>

#include <string_view>

namespace triliza {

// From now on the restore writes `undo` to `fd` and puts back `modes`. The signal handlers and an
// exit handler are installed on the first call.
void ArmTtyRestore(int fd, const termios& modes, std::string_view undo);

// Restores once after each arming; async-signal-safe.
void RestoreTty() noexcept;

}  // namespace triliza
