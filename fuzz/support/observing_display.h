// Stands between the terminal and a display, passes every call on, and checks what the terminal
// asks of a display: cells of 32 to 255, the cursor on the screen, the view origin in range and
// showing the cursor after output, drawing only while the window exists. Keeps a copy of the
// rows and the cursor as last drawn.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "fuzz/support/check.h"
#include "frame/display.h"

namespace triliza::fuzz {

class ObservingDisplay final : public Display {
 public:
  explicit ObservingDisplay(Display& inner) : inner_(inner) {
    for (auto& row : rows_)
      row.fill(' ');
  }

  void Create(std::string_view caption) override {
    Require(!created_, "the window is created once");
    created_ = true;
    inner_.Create(caption);
  }
  void SetCaption(std::string_view caption, bool active) override {
    RequireWindow();
    Require(!active, "the caption changes only when the window becomes inactive");
    inner_.SetCaption(caption, active);
  }
  void DrawRow(int row, const ScreenRow& cells) override {
    RequireWindow();
    Require(row >= 0 && row < kScreenRows, "a drawn row lies on the screen");
    for (std::uint8_t cell : cells)
      Require(cell >= 32, "every cell is a byte of 32 to 255");
    rows_[static_cast<std::size_t>(row)] = cells;
    inner_.DrawRow(row, cells);
  }
  void FinishDraw(CellPos cursor, CellPos view_origin) override {
    RequireWindow();
    Require(cursor.row >= 0 && cursor.row < kScreenRows && cursor.column >= 0 &&
                cursor.column < kScreenColumns,
            "the cursor stays on the screen");
    const ViewSize size = Visible();
    Require(view_origin.row >= 0 && view_origin.row <= kScreenRows - size.rows &&
                view_origin.column >= 0 && view_origin.column <= kScreenColumns - size.columns,
            "the view stays on the screen");
    // Only a view key or a repaint may leave the cursor outside the view it draws.
    if (!user_moved_view_) {
      Require(cursor.row >= view_origin.row && cursor.row < view_origin.row + size.rows &&
                  cursor.column >= view_origin.column &&
                  cursor.column < view_origin.column + size.columns,
              "the view shows the cursor after output");
    }
    user_moved_view_ = false;
    cursor_ = cursor;
    inner_.FinishDraw(cursor, view_origin);
  }
  void ShowCaret(bool visible) override {
    RequireWindow();
    Require(visible != caret_shown_, "the caret is shown and hidden in turn");
    caret_shown_ = visible;
    inner_.ShowCaret(visible);
  }
  void Beep() override {
    RequireWindow();
    inner_.Beep();
  }
  void ShowMessageBox(std::string_view title, std::string_view text) override {
    ++message_boxes_;
    message_box_title_ = title;
    message_box_text_ = text;
    inner_.ShowMessageBox(title, text);
  }
  void Destroy() override {
    RequireWindow();
    destroyed_ = true;
    inner_.Destroy();
  }
  std::optional<WindowEvent> NextEvent(bool wait) override {
    auto event = inner_.NextEvent(wait);
    if (event &&
        (event->type == WindowEvent::Type::ViewKey || event->type == WindowEvent::Type::Repaint)) {
      user_moved_view_ = true;
    }
    return event;
  }
  ViewSize VisibleSize() const override { return inner_.VisibleSize(); }

  const std::array<ScreenRow, kScreenRows>& rows() const { return rows_; }
  std::string_view row_text(int row) const {
    const auto& cells = rows_[static_cast<std::size_t>(row)];
    return {reinterpret_cast<const char*>(cells.data()), cells.size()};
  }
  CellPos cursor() const { return cursor_; }
  bool created() const { return created_; }
  bool caret_shown() const { return caret_shown_; }
  int message_boxes() const { return message_boxes_; }
  const std::string& message_box_title() const { return message_box_title_; }
  const std::string& message_box_text() const { return message_box_text_; }

 private:
  void RequireWindow() const {
    Require(created_ && !destroyed_, "the display is used only while the window exists");
  }
  // The size the terminal works with: the display's, held to the screen.
  ViewSize Visible() const {
    ViewSize size = inner_.VisibleSize();
    size.columns = std::clamp(size.columns, 1, kScreenColumns);
    size.rows = std::clamp(size.rows, 1, kScreenRows);
    return size;
  }

  Display& inner_;
  bool created_ = false;
  bool destroyed_ = false;
  bool caret_shown_ = false;
  bool user_moved_view_ = false;
  int message_boxes_ = 0;
  std::string message_box_title_;
  std::string message_box_text_;
  std::array<ScreenRow, kScreenRows> rows_{};
  CellPos cursor_;
};

}  // namespace triliza::fuzz
