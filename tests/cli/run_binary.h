// Runs a program as a child process with bytes on its standard input.
#pragma once

#include <string>
#include <vector>

namespace triliza::testing {

struct ProcessResult {
  int exit_code;  // -1 when the process did not exit normally (a signal)
  std::string out;
  std::string err;
};

// Where the child's standard output goes: a file read back into `out`, or a place that refuses
// every write.
enum class StandardOutput {
  File,
  Full,        // /dev/full
  Closed,      // no descriptor 1 at all
  BrokenPipe,  // a pipe whose reader has already gone
};

ProcessResult RunBinary(const std::string& path, const std::vector<std::string>& arguments,
                        const std::string& input, StandardOutput output = StandardOutput::File);

}  // namespace triliza::testing
