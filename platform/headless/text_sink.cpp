#include "platform/headless/text_sink.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace triliza {

// At most this much per call: Windows counts a write in an unsigned int.
constexpr std::size_t kMostPerWrite = 1 << 20;

void FdTextSink::Write(std::string_view text) {
  while (error_ == 0 && !text.empty()) {
    const unsigned count = static_cast<unsigned>(std::min(text.size(), kMostPerWrite));
    const auto written = write(fd_, text.data(), count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace triliza
