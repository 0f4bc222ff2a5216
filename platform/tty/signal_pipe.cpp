/*
 * Turns asynchronous signals into bytes on a pipe: the handler only writes the signal's number,
 * and TakeSignal reads the numbers back one by one in ordinary code.
 */
#include "platform/tty/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace triliza {

namespace {

int g_read_end = -1;
int g_write_end = -1;

constexpr std::array<int, 7> kSignals = {SIGHUP,   SIGTERM, SIGINT, SIGQUIT,
                                         SIGWINCH, SIGCONT, SIGTSTP};

void OnSignal(int signal_number) {
  // The interrupted code may be about to check errno, which write can change.
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(signal_number);
  [[maybe_unused]] const ssize_t ignored = write(g_write_end, &byte, 1);
  errno = saved_errno;
}

void Handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

int InstallSignalPipe() {
  if (g_read_end < 0) {
    std::array<int, 2> ends{};
    // Non-blocking, so a full pipe cannot hang the handler and an empty one makes TakeSignal
    // return nothing.
    if (pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    g_read_end = ends[0];
    g_write_end = ends[1];
  }
  for (const int signal_number : kSignals)
    Handle(signal_number, OnSignal);
  return g_read_end;
}

std::optional<int> TakeSignal() {
  unsigned char byte = 0;
  if (g_read_end < 0 || read(g_read_end, &byte, 1) != 1) return std::nullopt;
  return byte;
}

void StopProcess() {
  // OnSignal would only queue a byte; the default action makes raise really stop the process.
  Handle(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  Handle(SIGTSTP, OnSignal);
}

}  // namespace triliza
