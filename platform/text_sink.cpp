/*
 * Writes text to a descriptor, resuming after short or interrupted writes; the first failure is
 * kept in error_ and stops all later output.
 */
#include "platform/text_sink.h"

#include <unistd.h>

#include <cerrno>

namespace triliza {

void FdTextSink::Write(std::string_view text) {
  while (error_ == 0 && !text.empty()) {
    const ssize_t written = write(fd_, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace triliza
