// Painting, always from the window's own copy of the cells, and the caret.
#include <algorithm>
#include <array>

#include "platform/win32/win32_display.h"

namespace triliza {

// Stores the row even when no window exists; with one, it only marks the row's band as needing
// paint, and OnPaint draws the text later.
void Win32Display::DrawRow(int row, const ScreenRow& cells) {
  cells_[static_cast<std::size_t>(row)] = cells;
  if (window_ == nullptr) return;
  RECT band{};
  GetClientRect(window_, &band);
  // Rows count from the first one shown: with origin row 5 and a font 16 pixels high, row 7 covers
  // 32 to 48. A row scrolled out of view gives a band outside the client area.
  band.top = (row - ShownOrigin().row) * font_.height();
  band.bottom = band.top + font_.height();
  InvalidateRect(window_, &band, FALSE);
}

void Win32Display::FinishDraw(CellPos cursor, CellPos view_origin) {
  // Set first, because ShowView places the caret from it.
  cursor_ = cursor;
  // What was written is on the screen when the batch ends, not at the next message.
  ShowView(view_origin);
}

// origin_ keeps the place asked for and is clamped anew at each use, so a resize needs no change
// to it.
CellPos Win32Display::ShownOrigin() const {
  return ClampOrigin(origin_, VisibleSize());
}

View Win32Display::ShownView() const {
  View view;
  view.Resize(VisibleSize());
  view.MoveTo(ShownOrigin());
  return view;
}

void Win32Display::ShowView(CellPos origin) {
  if (!(origin == origin_)) {
    origin_ = origin;
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
  }
  if (window_ == nullptr) return;
  UpdateScrollBars();
  PlaceCaret();
  // Sends WM_PAINT at once if part of the window is invalid, so OnPaint runs inside this call and
  // needs the cells and the origin already stored.
  UpdateWindow(window_);
  accessible_.Update();
}

RECT Win32Display::CellRect(int row, int column) const {
  const CellPos origin = ShownOrigin();
  const int left = (column - origin.column) * font_.width();
  const int top = (row - origin.row) * font_.height();
  return {left, top, left + font_.width(), top + font_.height()};
}

void Win32Display::OnPaint() {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window_, &paint);
  const HGDIOBJ before = SelectObject(dc, font_.handle());
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);

  // Every character in its own cell, whatever the font's own advance.
  std::array<INT, kScreenColumns> advances{};
  advances.fill(font_.width());
  const CellPos origin = ShownOrigin();
  // Starts at the row holding the top pixel to paint: with origin row 5 and height 16, pixel 40
  // gives 5 + 2 = 7.
  const int first_row =
      std::max(0, origin.row + static_cast<int>(paint.rcPaint.top) / font_.height());
  for (int row = first_row; row < kScreenRows; ++row) {
    RECT band = CellRect(row, origin.column);
    if (band.top >= paint.rcPaint.bottom) break;
    band.right = CellRect(row, kScreenColumns - 1).right;
    const auto& cells = cells_[static_cast<std::size_t>(row)];
    // ETO_OPAQUE fills the band behind the text, which is why rows can be invalidated without
    // erasing.
    ExtTextOutA(dc, band.left, band.top, ETO_OPAQUE, &band,
                reinterpret_cast<const char*>(cells.data() + origin.column),
                static_cast<UINT>(kScreenColumns - origin.column), advances.data());
  }
  // Past the screen's last row or column (a window a fraction of a cell larger), the background.
  RECT client{};
  GetClientRect(window_, &client);
  const RECT last = CellRect(kScreenRows - 1, kScreenColumns - 1);
  const HBRUSH background = GetSysColorBrush(COLOR_WINDOW);
  const RECT right{last.right, 0, client.right, client.bottom};
  const RECT below{0, last.bottom, client.right, client.bottom};
  FillRect(dc, &right, background);
  FillRect(dc, &below, background);

  SelectObject(dc, before);
  EndPaint(window_, &paint);
}

void Win32Display::ShowCaret(bool visible) {
  if (visible == caret_shown_ || window_ == nullptr) return;
  // Set before PlaceCaret, which does nothing while it is false.
  caret_shown_ = visible;
  if (visible) {
    CreateCaret(window_, nullptr, font_.width(), kCaretHeightPixels);
    PlaceCaret();
    ::ShowCaret(window_);
  } else {
    DestroyCaret();
  }
}

void Win32Display::PlaceCaret() {
  if (!caret_shown_) return;
  // On the text baseline, inside the cell.
  const RECT cell = CellRect(cursor_.row, cursor_.column);
  // A font 16 high with ascent 15 and a caret 2 high would give 14, not 15, so the caret stays
  // inside the cell.
  const int below_top = std::min(font_.ascent(), font_.height() - kCaretHeightPixels);
  SetCaretPos(cell.left, cell.top + below_top);
}

}  // namespace triliza
