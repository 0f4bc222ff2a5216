// Runs one program with its standard input from a file and its output discarded, and prints its
// wall time in nanoseconds, its peak resident size in KiB and its exit code. A program started
// straight from a script interpreter would count the interpreter's own resident size as its peak,
// since that peak survives exec; a child forked from this small program starts near zero.
//
// The peak is wait4's ru_maxrss, which the kernel takes from counters it keeps per processor and
// does not add up, so that one run's figure can be off by a hundred KiB and more. With
// --exact-peak the program runs traced instead: it stops as it exits, its memory still in place,
// and the peak is its VmHWM in /proc, counted exactly. The stops cost time, so a run for the
// exact peak is not one to time.
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long long Nanoseconds(const timespec& at) {
  return at.tv_sec * 1'000'000'000LL + at.tv_nsec;
}

// In the child: stdin from the keys file, stdout and stderr to /dev/null, then the program.
[[noreturn]] void RunChild(const char* keys_path, char** command, bool traced) {
  const int keys = open(keys_path, O_RDONLY);
  const int sink = open("/dev/null", O_WRONLY);
  if (keys < 0 || sink < 0 || dup2(keys, STDIN_FILENO) < 0 || dup2(sink, STDOUT_FILENO) < 0 ||
      dup2(sink, STDERR_FILENO) < 0) {
    _exit(126);
  }
  if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(125);
  execv(command[0], command);
  _exit(127);
}

// The traced child's VmHWM in KiB, or -1.
long PeakOf(pid_t child) {
  const std::string path = "/proc/" + std::to_string(child) + "/status";
  std::FILE* status = std::fopen(path.c_str(), "r");
  if (status == nullptr) return -1;
  long peak = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atol(line + 6);
  }
  std::fclose(status);
  return peak;
}

// Follows the traced child to its end: the stop after exec sets the stop at exit, the stop at
// exit reads the peak, and every other signal goes on to the child. Gives wait4's status, or -1.
int FollowTraced(pid_t child, long& peak, rusage& usage) {
  bool exec_seen = false;
  for (;;) {
    int status = 0;
    if (wait4(child, &status, 0, &usage) < 0) return -1;
    if (!WIFSTOPPED(status)) return status;
    int signal = WSTOPSIG(status);
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peak = PeakOf(child);
      signal = 0;
    } else if (signal == SIGTRAP && !exec_seen) {
      exec_seen = true;
      ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT);
      signal = 0;
    }
    ptrace(PTRACE_CONT, child, nullptr, signal);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool exact_peak = argc > 1 && std::strcmp(argv[1], "--exact-peak") == 0;
  if (exact_peak) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: bench_measure_run [--exact-peak] KEYS_FILE PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  timespec start{};
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) RunChild(argv[1], argv + 2, exact_peak);
  int status = 0;
  rusage usage{};
  long peak = -1;
  if (exact_peak) {
    status = FollowTraced(child, peak, usage);
    if (status < 0 || peak < 0) {
      std::fprintf(stderr, "bench_measure_run: the program's peak could not be read at its exit\n");
      return 2;
    }
  } else {
    if (wait4(child, &status, 0, &usage) < 0) {
      std::perror("wait4");
      return 2;
    }
    peak = usage.ru_maxrss;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%lld %ld %d\n", Nanoseconds(end) - Nanoseconds(start), peak, exit_code);
  return 0;
}
