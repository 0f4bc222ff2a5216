/*
 * Hands out a descriptor's bytes one at a time, waiting and reading only when the buffer is used
 * up.
 */
#include "platform/headless/key_source.h"

#include <unistd.h>

#include <cerrno>

#include "platform/headless/close_signal.h"

namespace triliza {

int FdKeySource::NextByte() {
  if (position_ == length_) {
    if (ended_) return kEnd;
    if (!WaitForInputOrCloseSignal(fd_)) {
      // Remembered, so later calls return kEnd at once instead of waiting or reading again.
      ended_ = true;
      return kEnd;
    }
    decltype(read(fd_, nullptr, 0)) count = 0;  // Windows counts a read in an int
    do {
      count = read(fd_, buffer_.data(), static_cast<unsigned>(buffer_.size()));
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
      ended_ = true;
      return kEnd;
    }
    length_ = static_cast<std::size_t>(count);
    position_ = 0;
  }
  return buffer_[position_++];
}

}  // namespace triliza
