// Where a display writes its text: a file descriptor, or memory for tests and in-process runs.
#pragma once

#include <string>
#include <string_view>

namespace triliza {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
};

// Writes everything it is given; once the descriptor fails (closed, full, a reader that went
// away), the rest is dropped, so the run still ends, and error() says why for the caller to report.
class FdTextSink final : public TextSink {
 public:
  explicit FdTextSink(int fd) : fd_(fd) {}
  void Write(std::string_view text) override;
  // The errno of the failed write, or 0 while every write has been taken whole.
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

class StringTextSink final : public TextSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace triliza
