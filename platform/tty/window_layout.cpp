/*
 * Turns sizes and texts into cell positions for a title bar and a message box, with no drawing and
 * no state kept between calls. The title bar is filled from its right end inwards, and the caption
 * takes what is left. The message box settles its inner width, wraps the text to it, gives up rows
 * when the area is short, and works out its coordinates last from those results.
 */
#include "platform/tty/window_layout.h"

#include <algorithm>

#include "text/cp1253.h"

namespace triliza {

namespace {

std::u32string Number(int value) {
  std::u32string digits;
  for (const char c : std::to_string(value))
    digits.push_back(static_cast<char32_t>(c));
  return digits;
}

std::u32string Range(char32_t axis, int first, int count) {
  return axis + Number(first + 1) + U'-' + Number(first + count);
}

// Signed, so that a text longer than its space gives a negative difference instead of wrapping
// round.
int Length(std::u32string_view text) {
  return static_cast<int>(text.size());
}

std::u32string_view WithoutLastWord(std::u32string_view text) {
  const std::size_t space = text.rfind(U' ');
  return space == std::u32string_view::npos ? std::u32string_view{} : text.substr(0, space);
}

}  // namespace

std::u32string FromCp1253(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (const char byte : text) {
    out.push_back(Cp1253ToUnicode(static_cast<std::uint8_t>(byte)).value_or(U'\uFFFD'));
  }
  return out;
}

std::u32string ViewPosition(CellPos origin, ViewSize view) {
  std::u32string position;
  if (view.rows < kScreenRows) position = Range(U'r', origin.row, view.rows);
  if (view.columns < kScreenColumns) {
    if (!position.empty()) position += U' ';
    position += Range(U'c', origin.column, view.columns);
  }
  return position;
}

TitleBar LayoutTitleBar(std::u32string_view caption, int width, std::u32string_view position,
                        std::u32string_view hint) {
  TitleBar bar;
  width = std::max(width, 0);
  bar.cells.assign(static_cast<std::size_t>(width), U' ');
  int right = width;  // the caption ends before this column
  const int close = Length(TitleBar::kCloseBox);
  if (width >= close + 2) {
    bar.close_box_column = width - close;
    bar.cells.replace(static_cast<std::size_t>(bar.close_box_column), TitleBar::kCloseBox.size(),
                      TitleBar::kCloseBox);
    right = bar.close_box_column - 1;
    const int kept = std::min(Length(caption), kCaptionKept);
    for (auto form = hint; !form.empty(); form = WithoutLastWord(form)) {
      // The 2 covers column 0 and the blank before the hint. At width 40, right starts at 36: a
      // hint of 12 leaves 22 caption cells, sits at columns 24 to 35 and moves right to 23.
      if (right - Length(form) - 2 < kept) continue;
      right -= Length(form);
      bar.cells.replace(static_cast<std::size_t>(right), form.size(), form);
      --right;
      break;
    }
    // At least two caption cells remain: 4 less column 0 and the blank before the position.
    if (!position.empty() && right - Length(position) >= 4) {
      right -= Length(position);
      bar.cells.replace(static_cast<std::size_t>(right), position.size(), position);
      --right;
    }
  }
  const int room = std::max(right - 1, 0);
  const std::u32string_view shown = caption.substr(0, static_cast<std::size_t>(room));
  // In a bar of width 0, column 1 would lie past the end and replace would throw.
  if (width > 1) bar.cells.replace(1, shown.size(), shown);
  return bar;
}

MessageBoxLayout LayoutMessageBox(std::u32string_view title, std::u32string_view text, int columns,
                                  int rows) {
  MessageBoxLayout box;
  const int button = Length(MessageBoxLayout::kButton);
  std::vector<std::u32string_view> paragraphs;
  for (;;) {
    const std::size_t end = text.find(U"\r\n");
    // Without a CR LF, end is npos and substr takes the whole rest, so an empty text still gives
    // one empty line.
    paragraphs.push_back(text.substr(0, end));
    if (end == std::u32string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  int inner = std::max(Length(title) + 2, button);
  for (const auto paragraph : paragraphs)
    inner = std::max(inner, Length(paragraph));
  inner = std::clamp(inner, 1, std::max(columns - 4, 1));

  // Long lines break after their last space that fits, or inside a word longer than the box.
  const auto room = static_cast<std::size_t>(inner);
  for (auto paragraph : paragraphs) {
    while (paragraph.size() > room) {
      // One character past the room is searched too, so that a space just after a full line
      // counts: with room 7, "abc def ghi" gives "abc def" and "ghi".
      const std::size_t space = paragraph.substr(0, room + 1).rfind(U' ');
      const std::size_t cut = space == std::u32string_view::npos || space == 0 ? room : space;
      box.lines.emplace_back(paragraph.substr(0, cut));
      paragraph.remove_prefix(cut);
      if (paragraph.front() == U' ') paragraph.remove_prefix(1);
    }
    box.lines.emplace_back(paragraph);
  }

  // Frame, blank, lines, blank, button, frame; blanks and then lines give way to a short area.
  int blanks = 2;
  int line_count = static_cast<int>(box.lines.size());
  // The 5 is two frame rows, the button and two blanks, so three lines need 8 rows. In 7 rows the
  // blanks go and all three lines stay; in 5 rows two lines stay.
  if (line_count + 5 > rows) blanks = 0;
  line_count = std::clamp(rows - 3 - blanks, 0, line_count);
  box.lines.resize(static_cast<std::size_t>(line_count));

  box.width = inner + 4;
  box.height = line_count + 3 + blanks;
  box.top = std::max((rows - box.height) / 2, 0);
  box.left = std::max((columns - box.width) / 2, 0);
  box.title = title.substr(0, static_cast<std::size_t>(std::max(box.width - 4, 0)));
  box.first_line_row = box.top + 1 + blanks / 2;
  box.button_row = box.first_line_row + line_count + blanks / 2;
  box.button_column = box.left + (box.width - button) / 2;
  return box;
}

}  // namespace triliza
