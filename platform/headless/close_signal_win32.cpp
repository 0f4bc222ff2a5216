#include "platform/headless/close_signal.h"

namespace triliza {

volatile std::sig_atomic_t close_signal::signalled = 0;

// Windows sends a console program no SIGTERM: closing its console ends the process.
void WatchCloseSignal() {}

bool WaitForInputOrCloseSignal(int) {
  return true;
}

}  // namespace triliza
