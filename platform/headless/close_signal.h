// SIGTERM closes the headless window, as closing the window does on every other display: the
// display's next event is the close, whether the program is waiting for a key or busy writing.
// The signal's handler only records it; the run acts on it in its normal path, and so still
// writes the window as it was last shown.
#pragma once

#include <csignal>

namespace triliza {

namespace close_signal {
// Set by the signal's handler. In the header, so that the check at every event is a load and not
// a call.
extern volatile std::sig_atomic_t signalled;
}  // namespace close_signal

// From now on, SIGTERM is taken as the window's close (on POSIX systems; Windows sends no such
// signal, and nothing is done there).
void WatchCloseSignal();

// Whether SIGTERM has come since the watch began.
inline bool CloseSignalled() {
  return close_signal::signalled != 0;
}

// Waits until `fd` has something to read, its end included, or until SIGTERM comes: true for
// the former. Without a watch, true at once, and the read itself waits.
bool WaitForInputOrCloseSignal(int fd);

}  // namespace triliza
