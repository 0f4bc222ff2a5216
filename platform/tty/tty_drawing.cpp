// What the display hands to curses: the title bar, the rows of the screen in view (of a row drawn
// again, only the cells that changed), the message box over them and the cursor; and, at each
// key wait, the caret and the tty's title around curses' update.
#include <algorithm>
#include <bit>
#include <tuple>
#include <utility>

#include "platform/tty/changed_span.h"
#include "platform/tty/tty_display.h"

namespace triliza {

namespace {

// An inactive window takes no keys but this one, which a new user would not guess.
constexpr std::u32string_view kCloseHint = U"F10 closes";

}  // namespace

void TtyDisplay::DrawRow(int row, const ScreenRow& cells) {
  rows_[static_cast<std::size_t>(row)] = cells;
  changed_rows_ |= std::uint32_t{1} << row;
}

void TtyDisplay::FinishDraw(CellPos cursor, CellPos view_origin) {
  cursor_ = cursor;
  origin_ = view_origin;
  Render();
}

void TtyDisplay::ShowCaret(bool visible) {
  caret_wanted_ = visible;
}

void TtyDisplay::Beep() {
  if (up_) curses_.Queue("\a");
}

void TtyDisplay::Render() {
  if (!up_) return;
  const int width = std::min(curses_.columns(), kScreenColumns);
  const ViewSize view = VisibleSize();
  const CellPos origin = ShownOrigin();
  if (origin != shown_origin_) redraw_all_ = true;
  shown_origin_ = origin;
  if (redraw_all_ || std::exchange(caption_changed_, false)) {
    const auto bar = LayoutTitleBar(FromCp1253(caption_), width, ViewPosition(origin, view),
                                    inactive_ ? kCloseHint : std::u32string_view{});
    curses_.Put(0, 0, bar.cells, Curses::Style::Reverse);
  }
  // The rows in view, of those changed: a key changes one row, and only that one is looked at.
  const int shown_rows = std::clamp(std::min(view.rows, curses_.lines() - 1), 0, kScreenRows);
  const std::uint32_t in_view = ((std::uint32_t{1} << shown_rows) - 1) << origin.row;
  for (std::uint32_t due = (redraw_all_ ? in_view : changed_rows_ & in_view); due != 0;
       due &= due - 1) {
    const auto index = static_cast<std::size_t>(std::countr_zero(due));
    const int row = static_cast<int>(index) - origin.row;
    const ScreenRow& now = rows_[index];
    ScreenRow& handed = handed_[index];
    // Of a row drawn again, only the cells from the first to the last that changed.
    auto first = static_cast<std::size_t>(origin.column);
    auto end = first + static_cast<std::size_t>(view.columns);
    if (!redraw_all_) std::tie(first, end) = ChangedSpan(now, handed, first, end);
    handed = now;
    if (first == end) continue;
    const std::string_view bytes(reinterpret_cast<const char*>(now.data()) + first, end - first);
    curses_.Put(row + 1, static_cast<int>(first) - origin.column, FromCp1253(bytes),
                Curses::Style::Plain);
  }
  changed_rows_ = 0;
  redraw_all_ = false;
  if (message_box_) RenderMessageBox();
  const auto cell = CursorOnTty();
  curses_.Commit(cell ? *cell : CellPos{});
}

void TtyDisplay::Flush() {
  if (!up_) return;
  const bool visible = caret_wanted_ && !message_box_ && CursorOnTty().has_value();
  if (!visible && caret_shown_) curses_.Queue(strings_.caret_off);
  if (std::exchange(title_due_, false)) curses_.Queue(TitleBytes());
  const bool show_caret = visible && !caret_shown_;
  caret_shown_ = visible;
  curses_.Update(show_caret ? std::string_view(strings_.caret_on) : std::string_view{});
}

std::optional<CellPos> TtyDisplay::CursorOnTty() const {
  const ViewSize view = VisibleSize();
  const CellPos origin = ShownOrigin();
  const int row = cursor_.row - origin.row;
  const int column = cursor_.column - origin.column;
  if (row < 0 || row >= view.rows || column < 0 || column >= view.columns) return std::nullopt;
  if (row + 1 >= curses_.lines() || column >= curses_.columns()) return std::nullopt;
  return CellPos{row + 1, column};
}

std::string TtyDisplay::TitleBytes() const {
  if (strings_.title_start.empty()) return {};
  return strings_.title_start + text_.Bytes(FromCp1253(caption_)) + strings_.title_end;
}

}  // namespace triliza
