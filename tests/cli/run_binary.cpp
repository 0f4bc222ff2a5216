#include "tests/cli/run_binary.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace triliza::testing {

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words that start a program of this build: none for a native one; a cross build's programs
// run under its emulator (TRILIZA_TEST_EMULATOR, its words apart by spaces), as this test does.
std::vector<std::string> EmulatorWords() {
  std::vector<std::string> words;
#ifdef TRILIZA_TEST_EMULATOR
  const std::string emulator = TRILIZA_TEST_EMULATOR;
  for (std::size_t start = 0; start < emulator.size();) {
    const std::size_t end = std::min(emulator.find(' ', start), emulator.size());
    if (end > start) words.push_back(emulator.substr(start, end - start));
    start = end + 1;
  }
#endif
  return words;
}

}  // namespace

ProcessResult RunBinary(const std::string& path, const std::vector<std::string>& arguments,
                        const std::string& input, StandardOutput output) {
  // Files rather than pipes: nothing can block however much either side writes.
  char directory[] = "/tmp/triliza-run-XXXXXX";
  if (mkdtemp(directory) == nullptr) return {-1, "", "mkdtemp failed"};
  const std::string base = directory;
  const std::string in_path = base + "/in", out_path = base + "/out", err_path = base + "/err";
  std::ofstream(in_path, std::ios::binary) << input;

  const pid_t child = fork();
  if (child == 0) {
    const int in = open(in_path.c_str(), O_RDONLY);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int out = -1;
    switch (output) {
      case StandardOutput::File:
        out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
      case StandardOutput::Full:
        out = open("/dev/full", O_WRONLY);
        break;
      case StandardOutput::Closed:
        out = dup(err);  // only to pass the check below; descriptor 1 is closed after the dup2s
        break;
      case StandardOutput::BrokenPipe: {
        int ends[2];
        if (pipe(ends) != 0) _exit(127);
        close(ends[0]);
        out = ends[1];
        break;
      }
    }
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (output == StandardOutput::Closed) close(STDOUT_FILENO);
    std::vector<std::string> words = EmulatorWords();
    words.push_back(path);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ProcessResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out_path),
                       ReadFile(err_path)};
  for (const auto& file : {in_path, out_path, err_path})
    std::remove(file.c_str());
  rmdir(directory);
  return result;
}

}  // namespace triliza::testing
