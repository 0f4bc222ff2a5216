// The failure report's box, drawn over the window on the tty: a frame with the title in its top
// edge, the text and the OK button; the box waits for its own keys, and a Close that comes
// meanwhile is kept for the terminal's next event.
#include <algorithm>
#include <string>

#include "platform/tty/tty_display.h"
#include "text/control_bytes.h"

namespace triliza {

namespace {

constexpr std::uint8_t kSpace = 32;

}  // namespace

void TtyDisplay::ShowMessageBox(std::string_view title, std::string_view text) {
  message_box_.emplace(FromCp1253(title), FromCp1253(text));
  redraw_all_ = true;
  Render();
  for (;;) {
    const auto input = NextInput(true);
    if (!input || input->type == Input::Type::Break) continue;
    if (input->type == Input::Type::Resize) {
      Render();
      continue;
    }
    if (input->type == Input::Type::Close) {
      signalled_.push_front(*input);  // the window closes once the box is gone
      break;
    }
    const TtyKey& key = input->key;
    if (key.type == TtyKey::Type::Char &&
        (key.character == kEnter || key.character == kSpace || key.character == kEscape)) {
      break;
    }
    if (key.type == TtyKey::Type::Click && MessageBoxNow().IsOnButton(key.row, key.column)) break;
  }
  message_box_.reset();
  redraw_all_ = true;
  Render();
}

MessageBoxLayout TtyDisplay::MessageBoxNow() const {
  return LayoutMessageBox(message_box_->first, message_box_->second,
                          std::min(curses_.columns(), kScreenColumns),
                          std::min(curses_.lines(), kScreenRows + 1));
}

void TtyDisplay::RenderMessageBox() {
  const auto box = MessageBoxNow();
  const auto inner = static_cast<std::size_t>(box.width - 2);
  std::u32string edge = U"+" + std::u32string(inner, U'-') + U"+";
  std::u32string blank = U"|" + std::u32string(inner, U' ') + U"|";
  curses_.Put(box.top, box.left, edge, Curses::Style::Plain);
  curses_.Put(box.top, box.left + 2, box.title, Curses::Style::Bold);
  for (int row = box.top + 1; row < box.top + box.height - 1; ++row) {
    curses_.Put(row, box.left, blank, Curses::Style::Plain);
  }
  for (std::size_t line = 0; line < box.lines.size(); ++line) {
    curses_.Put(box.first_line_row + static_cast<int>(line), box.left + 2, box.lines[line],
                Curses::Style::Plain);
  }
  curses_.Put(box.button_row, box.button_column, MessageBoxLayout::kButton, Curses::Style::Reverse);
  curses_.Put(box.top + box.height - 1, box.left, edge, Curses::Style::Plain);
}

}  // namespace triliza
