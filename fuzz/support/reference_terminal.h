// A plain model of what the terminal shows and reads: the screen under the write rules, line
// input with its echo, and the input channel that the read operations work on. It takes its keys
// from the ones a display handed the real terminal, so that both see the same typing.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "frame/display.h"

namespace triliza::fuzz {

// The model stopped: Ctrl-C was typed, or it needed a key that the real terminal never got.
struct ReferenceStop {};

class ReferenceTerminal {
 public:
  explicit ReferenceTerminal(std::deque<std::uint8_t>& typed) : typed_(typed) { Clear(); }

  void Write(std::string_view text, int width);
  void WriteLn();
  std::string Read(std::size_t max_length);
  std::int32_t ReadInt();
  void ReadLn();
  void Clear();
  std::uint8_t ReadKey();

  int io_result = 0;
  std::array<ScreenRow, kScreenRows> rows{};
  CellPos cursor;

 private:
  void Put(std::uint8_t byte);
  void NewLine();
  void TakeLine();
  bool Pending() const { return position_ < channel_.size(); }
  std::uint8_t At(std::size_t index) const { return static_cast<std::uint8_t>(channel_[index]); }

  std::deque<std::uint8_t>& typed_;
  std::string channel_;  // the last typed line with its CR LF
  std::size_t position_ = 0;
};

}  // namespace triliza::fuzz
