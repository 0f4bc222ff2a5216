#include "platform/headless/close_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace triliza {

volatile std::sig_atomic_t close_signal::signalled = 0;

namespace {

// A byte on this pipe wakes a wait that began just before the signal came.
int wake_read_end = -1;
int wake_write_end = -1;

void OnTerminate(int) {
  const int saved_errno = errno;
  close_signal::signalled = 1;
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(wake_write_end, &byte, 1);
  errno = saved_errno;
}

}  // namespace

void WatchCloseSignal() {
  if (wake_read_end >= 0) return;
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) != 0) return;  // SIGTERM then ends the process
  wake_read_end = ends[0];
  wake_write_end = ends[1];
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
}

bool WaitForInputOrCloseSignal(int fd) {
  if (wake_read_end < 0) return true;
  std::array<pollfd, 2> watched{{{fd, POLLIN, 0}, {wake_read_end, POLLIN, 0}}};
  for (;;) {
    if (CloseSignalled()) return false;
    const int ready = poll(watched.data(), watched.size(), -1);
    if (ready < 0 && errno == EINTR) continue;
    // A descriptor that cannot be watched is left to the read, which then says why.
    return ready < 0 || watched[1].revents == 0;
  }
}

}  // namespace triliza
