// Runs one program with its standard input from a file and its output discarded, and prints its
// wall time in nanoseconds, its peak resident size in KiB and its exit code. A program started
// straight from a script interpreter would count the interpreter's own resident size as its peak,
// since that peak survives exec; a child forked from this small program starts near zero.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

long long Nanoseconds(const timespec& at) {
  return at.tv_sec * 1'000'000'000LL + at.tv_nsec;
}

// In the child: stdin from the keys file, stdout and stderr to /dev/null, then the program.
[[noreturn]] void RunChild(const char* keys_path, char** command) {
  const int keys = open(keys_path, O_RDONLY);
  const int sink = open("/dev/null", O_WRONLY);
  if (keys < 0 || sink < 0 || dup2(keys, STDIN_FILENO) < 0 || dup2(sink, STDOUT_FILENO) < 0 ||
      dup2(sink, STDERR_FILENO) < 0) {
    _exit(126);
  }
  execv(command[0], command);
  _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_measure_run KEYS_FILE PROGRAM [ARGUMENTS...]\n");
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
  if (child == 0) RunChild(argv[1], argv + 2);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 2;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%lld %ld %d\n", Nanoseconds(end) - Nanoseconds(start), usage.ru_maxrss, exit_code);
  return 0;
}
