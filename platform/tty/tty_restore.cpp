#include "platform/tty/tty_restore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace triliza {

namespace {

// Fixed storage: the signal handlers read it without allocating.
std::array<char, 512> g_undo{};
std::size_t g_undo_length = 0;
termios g_modes{};
int g_fd = -1;
std::atomic<bool> g_armed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Every catchable signal whose default action ends the process, except those the display turns
// into window events (hang-up, termination, interrupt, quit: see signal_pipe.h) and SIGPIPE, which
// the program ignores (a tty that went away shows as a failed write). The real-time signals
// are added where they are known, at run time.
constexpr int kEndingSignals[] = {
    SIGSEGV,   SIGBUS,  SIGILL,    SIGFPE,  SIGABRT, SIGTRAP, SIGSYS,  SIGUSR1,
    SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// The tty first, then the signal again with its default action, so that the process ends
// as the signal would have ended it and the parent sees that signal. The signal is blocked while
// this runs: raised again, it arrives as soon as the handler returns; a fault that came from an
// instruction would also come back when the instruction runs again.
void OnEndingSignal(int signal_number) {
  RestoreTty();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  raise(signal_number);
}

// Only where nobody else handles the signal (a sanitizer, the program itself) and where it was
// not ignored by whoever started us.
void HandleIfDefault(int signal_number) {
  struct sigaction current {};
  if (sigaction(signal_number, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

void InstallEndingHandlers() {
  for (const int signal_number : kEndingSignals)
    HandleIfDefault(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    HandleIfDefault(signal_number);
}

}  // namespace

void ArmTtyRestore(int fd, const termios& modes, std::string_view undo) {
  static const bool installed = [] {
    InstallEndingHandlers();
    std::atexit([] { RestoreTty(); });
    return true;
  }();
  (void)installed;
  g_armed.store(false);
  g_fd = fd;
  g_modes = modes;
  g_undo_length = std::min(undo.size(), g_undo.size());
  std::memcpy(g_undo.data(), undo.data(), g_undo_length);
  g_armed.store(true);
}

void RestoreTty() noexcept {
  if (!g_armed.exchange(false)) return;
  const int saved_errno = errno;
  std::size_t written = 0;
  while (written < g_undo_length) {
    const ssize_t count = write(g_fd, g_undo.data() + written, g_undo_length - written);
    if (count > 0) {
      written += static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the tty is gone
    }
  }
  tcsetattr(g_fd, TCSANOW, &g_modes);
  errno = saved_errno;
}

}  // namespace triliza
