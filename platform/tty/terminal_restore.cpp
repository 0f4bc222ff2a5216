#include "platform/tty/terminal_restore.h"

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

// Fixed storage: the crash handlers read it without allocating.
std::array<char, 512> g_undo{};
std::size_t g_undo_length = 0;
termios g_modes{};
int g_fd = -1;
std::atomic<bool> g_armed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr std::array<int, 6> kCrashSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
std::array<struct sigaction, 32> g_previous{};

void OnCrash(int signal_number, siginfo_t* info, void*) {
  RestoreTerminal();
  sigaction(signal_number, &g_previous[static_cast<std::size_t>(signal_number)], nullptr);
  // A fault comes back when the faulting instruction runs again; a sent signal is sent again.
  if (signal_number == SIGABRT || info == nullptr || info->si_code <= 0) raise(signal_number);
}

// Only where nobody else handles the signal, such as a sanitizer or the program itself.
void InstallCrashHandlers() {
  for (const int signal_number : kCrashSignals) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_sigaction = OnCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, &g_previous[static_cast<std::size_t>(signal_number)]);
  }
}

}  // namespace

void ArmTerminalRestore(int fd, const termios& modes, std::string_view undo) {
  static const bool installed = [] {
    InstallCrashHandlers();
    std::atexit([] { RestoreTerminal(); });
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

void RestoreTerminal() noexcept {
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
      break;  // the terminal is gone
    }
  }
  tcsetattr(g_fd, TCSANOW, &g_modes);
  errno = saved_errno;
}

}  // namespace triliza
