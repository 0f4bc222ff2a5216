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

ProcessResult RunBinary(const std::string& path, const std::vector<std::string>& arguments,
                        const std::string& input);

}  // namespace triliza::testing
