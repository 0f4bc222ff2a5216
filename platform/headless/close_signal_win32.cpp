#include "platform/headless/close_signal.h"

namespace triliza {

// Windows sends a console program no SIGTERM: closing its console ends the process.
void WatchCloseSignal() {}

bool CloseSignalled() {
  return false;
}

bool WaitForInputOrCloseSignal(int) {
  return true;
}

}  // namespace triliza
