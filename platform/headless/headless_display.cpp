#include "platform/headless/headless_display.h"

#include "platform/headless/close_signal.h"
#include "text/control_bytes.h"
#include "text/cp1253.h"

namespace triliza {

namespace {

// A caption or a report line, kept to one line of output: each control character shows as "?".
// The UTF-8 form has no control bytes of its own, so they are replaced after the conversion.
std::string OutputLine(std::string_view cp1253) {
  std::string line = Cp1253ToUtf8(cp1253);
  for (char& byte : line) {
    if (static_cast<unsigned char>(byte) < 0x20 || byte == static_cast<char>(kDelete)) byte = '?';
  }
  return line;
}

}  // namespace

void HeadlessDisplay::Create(std::string_view caption) {
  created_ = true;
  caption_ = caption;
  for (auto& row : rows_)
    row.fill(' ');
}

void HeadlessDisplay::DrawRow(int row, const ScreenRow& cells) {
  rows_[static_cast<std::size_t>(row)] = cells;
}

void HeadlessDisplay::ShowMessageBox(std::string_view title, std::string_view text) {
  std::string lines = "message box: " + OutputLine(title) + '\n';
  for (;;) {
    const std::size_t end = text.find("\r\n");
    lines += OutputLine(text.substr(0, end)) + '\n';
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  out_.Write(lines);
}

std::optional<std::uint8_t> HeadlessDisplay::NextTypedByte() {
  for (;;) {
    while (decoded_next_ == decoded_end_ && !input_ended_) {
      decoded_next_ = decoded_end_ = 0;
      const int byte = keys_.NextByte();
      auto keep = [this](char32_t decoded) { decoded_.at(decoded_end_++) = decoded; };
      if (byte == KeySource::kEnd) {
        input_ended_ = true;
        decoder_.Finish(keep);
      } else {
        decoder_.Feed(static_cast<std::uint8_t>(byte), keep);
      }
    }
    if (decoded_next_ == decoded_end_) return std::nullopt;
    const char32_t decoded = decoded_[decoded_next_++];
    // CR LF is one Enter.
    const bool follows_carriage_return = after_carriage_return_;
    after_carriage_return_ = decoded == U'\r';
    if (decoded == U'\n' && follows_carriage_return) continue;
    if (decoded == U'\n' || decoded == U'\r') return kEnter;
    if (decoded == 0x7F) return kBackspace;
    return TypedByteOf(decoded);
  }
}

std::optional<WindowEvent> HeadlessDisplay::NextEvent(bool wait) {
  if (CloseSignalled()) return WindowEvent{WindowEvent::Type::Close};
  if (!wait) return std::nullopt;
  const auto typed = NextTypedByte();
  // A key read as SIGTERM came is not typed: the window has been closed.
  if (!typed || CloseSignalled()) return WindowEvent{WindowEvent::Type::Close};
  return WindowEvent{WindowEvent::Type::Char, *typed};
}

void HeadlessDisplay::WriteWindow() const {
  if (!created_) {
    out_.Write("no window\n");
    return;
  }
  std::string window = "caption: " + OutputLine(caption_) + '\n';
  window += "cursor: " + std::to_string(cursor_.row) + ' ' + std::to_string(cursor_.column) + '\n';
  std::array<std::string_view, kScreenRows> rows;
  std::size_t most = window.size();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::string_view cells(reinterpret_cast<const char*>(rows_[row].data()), kScreenColumns);
    rows[row] = cells.substr(0, cells.find_last_not_of(' ') + 1);  // npos + 1 is 0
    most += rows[row].size() * 3 + 1;  // no byte takes more than three in UTF-8
  }
  // Room for the rows at their longest, and no more: the text is not moved as it grows, and the
  // memory it takes is the memory it needs.
  window.reserve(most);
  for (const std::string_view row : rows) {
    AppendCp1253AsUtf8(window, row);
    window += '\n';
  }
  out_.Write(window);
}

}  // namespace triliza
