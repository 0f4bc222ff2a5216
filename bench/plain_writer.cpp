// The anchor for a whole round's bytes: the same game on a display that writes its screens the
// plain way a line-by-line program would. Keys are read from the terminal in raw mode. After each
// batch, a row that only grew gets the new text where its old text ends, a row that only shrank
// is cleared from where its text now ends, any other changed row is written whole; a screen that
// was cleared is cleared below the title bar; the cursor goes on with CR LF where it can. The
// title bar is written when the caption is set, and the caret is never hidden.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>

#include "frame/program.h"
#include "game/play_round.h"
#include "platform/tty/terminfo.h"
#include "platform/tty/window_layout.h"
#include "text/control_bytes.h"

namespace triliza {
namespace {

std::string Utf8(std::u32string_view text) {
  std::string bytes;
  std::mbstate_t state{};
  std::array<char, MB_LEN_MAX> encoded{};
  for (const char32_t code_point : text) {
    const std::size_t length =
        std::wcrtomb(encoded.data(), static_cast<wchar_t>(code_point), &state);
    if (length != static_cast<std::size_t>(-1)) bytes.append(encoded.data(), length);
  }
  return bytes;
}

// A capability without its padding: the anchor counts what the terminal is told, not the time it
// is given.
std::string Plain(std::string capability) {
  for (std::size_t at = capability.find("$<"); at != std::string::npos;
       at = capability.find("$<", at)) {
    const std::size_t end = capability.find('>', at);
    if (end == std::string::npos) break;
    capability.erase(at, end + 1 - at);
  }
  return capability;
}

std::string Plain(const char* name) {
  return Plain(TerminfoString(name));
}

class PlainDisplay final : public Display {
 public:
  void Create(std::string_view caption) override {
    out_ += Plain("clear");
    at_ = {0, 0};
    SetCaption(caption, true);
  }
  void SetCaption(std::string_view caption, bool) override {
    const auto bar = LayoutTitleBar(FromCp1253(caption), kScreenColumns, {});
    MoveTo({0, 0});
    out_ += Plain("rev") + Utf8(bar.cells) + Plain("sgr0");
    at_.reset();  // after the last column, where terminals differ
  }
  void DrawRow(int row, const ScreenRow& cells) override {
    std::string_view text(reinterpret_cast<const char*>(cells.data()), cells.size());
    wanted_[static_cast<std::size_t>(row)] = text.substr(0, text.find_last_not_of(' ') + 1);
  }
  void FinishDraw(CellPos cursor, CellPos) override {
    const auto blank = [](const std::string& row) { return row.empty(); };
    if (std::all_of(wanted_.begin(), wanted_.end(), blank) &&
        !std::all_of(shown_.begin(), shown_.end(), blank)) {
      MoveTo({1, 0});
      out_ += Plain("ed");
      shown_ = wanted_;
    }
    for (std::size_t row = 0; row < wanted_.size(); ++row) {
      const std::string& now = wanted_[row];
      const std::string& before = shown_[row];
      const int line = static_cast<int>(row) + 1;
      if (now == before) continue;
      if (now.starts_with(before)) {
        MoveTo({line, static_cast<int>(before.size())});
        Text(now.substr(before.size()), line, static_cast<int>(now.size()));
      } else if (before.starts_with(now)) {
        MoveTo({line, static_cast<int>(now.size())});
        out_ += Plain("el");
      } else {
        MoveTo({line, 0});
        Text(now, line, static_cast<int>(now.size()));
        out_ += Plain("el");
      }
      shown_[row] = now;
    }
    MoveTo({cursor.row + 1, cursor.column});
    Send();
  }
  void ShowCaret(bool) override {}
  void Beep() override { out_ += '\a'; }
  void ShowMessageBox(std::string_view, std::string_view) override {}
  void Destroy() override { Send(); }
  std::optional<WindowEvent> NextEvent(bool wait) override {
    Send();
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, wait ? -1 : 0) <= 0) return std::nullopt;
    unsigned char byte = 0;
    if (read(STDIN_FILENO, &byte, 1) != 1) return WindowEvent{WindowEvent::Type::Close};
    if (byte == kDelete) byte = kBackspace;
    return WindowEvent{WindowEvent::Type::Char, byte};
  }
  ViewSize VisibleSize() const override { return {}; }

 private:
  void MoveTo(CellPos cell) {
    if (at_ == cell) return;
    if (at_ && cell.column == 0 && cell.row == at_->row + 1) {
      out_ += "\r\n";
    } else if (at_ && cell.column == 0 && cell.row == at_->row) {
      out_ += '\r';
    } else {
      out_ += Plain(TerminfoWith(TerminfoString("cup"), cell.row, cell.column));
    }
    at_ = cell;
  }
  void Text(std::string_view cells, int line, int end) {
    out_ += Utf8(FromCp1253(cells));
    at_ = CellPos{line, end};
    if (end >= kScreenColumns) at_.reset();
  }
  void Send() {
    std::string_view bytes = out_;
    while (!bytes.empty()) {
      const ssize_t count = write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (count <= 0) break;
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    out_.clear();
  }

  std::array<std::string, kScreenRows> wanted_;
  std::array<std::string, kScreenRows> shown_;
  std::optional<CellPos> at_;  // where the terminal's cursor is, when known
  std::string out_;
};

}  // namespace
}  // namespace triliza

int main() {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const char* term = std::getenv("TERM");
  if (term == nullptr || !triliza::LoadTerminfo(term, STDOUT_FILENO)) return 2;
  termios user{};
  tcgetattr(STDIN_FILENO, &user);
  termios raw = user;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  triliza::PlainDisplay display;
  const int exit_code = triliza::RunProgram(display, [](triliza::Terminal& terminal) {
    triliza::PlayRound(terminal);
    terminal.TermReadKey();
    terminal.TermClose();
  });
  tcsetattr(STDIN_FILENO, TCSANOW, &user);
  return exit_code;
}
