// Where a scripted display reads its key bytes from.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace triliza {

class KeySource {
 public:
  static constexpr int kEnd = -1;
  virtual ~KeySource() = default;
  // The next byte (0..255), or kEnd once the input has ended.
  virtual int NextByte() = 0;
};

// Reads a file descriptor, a buffer at a time; a read error counts as the end, and so does SIGTERM
// once it is taken as the window's close (close_signal.h).
class FdKeySource final : public KeySource {
 public:
  explicit FdKeySource(int fd) : fd_(fd) {}
  int NextByte() override;

 private:
  int fd_;
  bool ended_ = false;
  // Not cleared: read fills what it returns, and clearing would touch every page of it. A script
  // of keys is short: a small buffer keeps the stack of everything the run calls shallow.
  std::array<unsigned char, 512> buffer_;
  std::size_t length_ = 0;
  std::size_t position_ = 0;
};

// Bytes held in memory, for tests and in-process runs.
class StringKeySource final : public KeySource {
 public:
  explicit StringKeySource(std::string bytes) : bytes_(std::move(bytes)) {}
  int NextByte() override {
    if (position_ == bytes_.size()) return kEnd;
    return static_cast<unsigned char>(bytes_[position_++]);
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

}  // namespace triliza
