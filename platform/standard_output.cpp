/*
 * Turns a failed write to standard output into a message and an exit code.
 */
#include "platform/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text/messages.h"

namespace triliza {

int ReportWriteFailure(int error) {
  std::fprintf(stderr, Translate("triliza: cannot write to standard output: %s\n"),
               std::strerror(error));
  return kExitWriteFailed;
}

int FinishStandardOutput() {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  // The stream's error flag may come from an earlier write, leaving errno 0 here; EIO then stands
  // in.
  return ReportWriteFailure(errno != 0 ? errno : EIO);
}

int ExitCodeAfterOutput(int exit_code, int write_error) {
  return write_error == 0 ? exit_code : ReportWriteFailure(write_error);
}

}  // namespace triliza
