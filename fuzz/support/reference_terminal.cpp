/*
 * Models a scrolling text screen and buffered line input. Output goes byte by byte through Put,
 * which also echoes typing. Read, ReadInt and ReadLn share one buffered line and a position in it,
 * and call TakeLine when nothing is pending; ReadKey bypasses that buffer. While io_result is
 * nonzero, writing and the buffered reads do nothing.
 */
#include "fuzz/support/reference_terminal.h"

#include "fuzz/support/reference_integer_token.h"

namespace triliza::fuzz {

void ReferenceTerminal::Put(std::uint8_t byte) {
  auto& row = rows[static_cast<std::size_t>(cursor.row)];
  if (byte >= 32) {
    row[static_cast<std::size_t>(cursor.column)] = byte;
    // Wrapping as soon as the last column is filled keeps the cursor on a real cell for the next
    // byte.
    if (++cursor.column == kScreenColumns) NewLine();
  } else if (byte == 13) {
    // Byte 10 matches no branch, so CR LF moves down one row, not two.
    NewLine();
  } else if (byte == 8 && cursor.column > 0) {
    row[static_cast<std::size_t>(--cursor.column)] = ' ';
  }
}

void ReferenceTerminal::NewLine() {
  cursor.column = 0;
  if (cursor.row + 1 < kScreenRows) {
    ++cursor.row;
    return;
  }
  for (std::size_t row = 1; row < rows.size(); ++row)
    rows[row - 1] = rows[row];
  rows.back().fill(' ');
}

void ReferenceTerminal::Write(std::string_view text, int width) {
  if (io_result != 0) return;
  // The size is made signed so that a text longer than the width gives a negative padding and no
  // spaces.
  for (long padding = long{width} - static_cast<long>(text.size()); padding > 0; --padding) {
    Put(' ');
  }
  for (char byte : text)
    Put(static_cast<std::uint8_t>(byte));
}

void ReferenceTerminal::WriteLn() {
  Write("\r\n", 0);
}

void ReferenceTerminal::Clear() {
  for (auto& row : rows)
    row.fill(' ');
  cursor = {};
}

std::uint8_t ReferenceTerminal::ReadKey() {
  if (typed_.empty()) throw ReferenceStop{};
  const std::uint8_t key = typed_.front();
  typed_.pop_front();
  if (key == 3) throw ReferenceStop{};
  return key;
}

void ReferenceTerminal::TakeLine() {
  std::string line;
  for (;;) {
    const std::uint8_t key = ReadKey();
    if (key == 13) break;
    // On an empty line a backspace matches neither branch, so it cannot erase cells before the
    // input.
    if (key == 8 && !line.empty()) {
      line.pop_back();
      Put(8);
    } else if (key >= 32 && line.size() < 126) {
      line += static_cast<char>(key);
      Put(key);
    }
  }
  Put(13);
  channel_ = line + "\r\n";
  position_ = 0;
}

std::string ReferenceTerminal::Read(std::size_t max_length) {
  if (io_result != 0) return {};
  if (!Pending()) TakeLine();
  if (max_length > 255) max_length = 255;
  std::string text;
  while (Pending() && text.size() < max_length && At(position_) != 13 && At(position_) != 10) {
    text += channel_[position_++];
  }
  // Only the CR is consumed. The LF stays pending, so a further Read returns an empty text until
  // ReadLn takes it, while ReadInt skips it as blank.
  if (Pending() && At(position_) == 13) ++position_;
  return text;
}

std::int32_t ReferenceTerminal::ReadInt() {
  if (io_result != 0) return 0;
  for (;;) {
    // A line of blanks leaves nothing pending, so further lines are taken until a token starts.
    if (!Pending()) TakeLine();
    while (Pending() && At(position_) <= 32)
      ++position_;
    if (Pending()) break;
  }
  std::string token;
  // The token is consumed even if it fails to parse; beyond 32 characters the tail stays pending.
  while (Pending() && At(position_) > 32 && token.size() < 32)
    token += channel_[position_++];
  const auto value = ReferenceIntegerToken(token);
  if (!value) {
    io_result = 106;
    return 0;
  }
  return *value;
}

void ReferenceTerminal::ReadLn() {
  if (io_result != 0) return;
  if (!Pending()) TakeLine();
  while (Pending()) {
    const std::uint8_t byte = At(position_++);
    if (byte == 10) return;
    if (byte == 13) {
      if (Pending() && At(position_) == 10) ++position_;
      return;
    }
  }
}

}  // namespace triliza::fuzz
