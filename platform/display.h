// What the terminal needs of a window: cells and captions go out, window events come in. Every
// rule of the terminal lives above this line; a display only carries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace triliza {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

using ScreenRow = std::array<std::uint8_t, kScreenColumns>;  // Windows-1253 bytes, 32..255

struct CellPos {
  int row = 0;
  int column = 0;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

// How many screen cells the window shows at once: 1..80 columns, 1..25 rows.
struct ViewSize {
  int columns = kScreenColumns;
  int rows = kScreenRows;
  friend bool operator==(const ViewSize&, const ViewSize&) = default;
};

// Keys that move the view over the screen; none of them reaches the program.
enum class ViewKey {
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  CtrlLeft,
  CtrlRight,
  Home,
  End,
  CtrlHome,
  CtrlEnd
};

struct WindowEvent {
  enum class Type {
    Char,     // a typed character: `character` holds its Windows-1253 byte (Enter 13, Backspace 8,
              // Ctrl-C 3)
    ViewKey,  // `view_key` says which
    Break,    // Ctrl-Break
    Close,    // the user closes the window, or the window's device goes away
    Resize,   // the visible size changed: ask VisibleSize()
    Repaint,  // the display lost what it showed: every row is sent again
  };
  Type type = Type::Char;
  std::uint8_t character = 0;
  ViewKey view_key = ViewKey::Left;
};

class Display {
 public:
  virtual ~Display() = default;

  // The window appears under `caption` (Windows-1253). Called once, before any drawing.
  virtual void Create(std::string_view caption) = 0;
  // Changes the caption of the window that exists.
  virtual void SetCaption(std::string_view caption) = 0;
  // One row of the screen whose cells changed since it was last sent.
  virtual void DrawRow(int row, const ScreenRow& cells) = 0;
  // Ends a batch of drawing: the window now shows the view from `view_origin`, and `cursor` is the
  // cell that a caret marks.
  virtual void FinishDraw(CellPos cursor, CellPos view_origin) = 0;
  // The caret marks the cursor cell during a key wait and is hidden otherwise.
  virtual void ShowCaret(bool visible) = 0;
  virtual void Beep() = 0;
  // A modal box with one OK button; returns once the user has dismissed it. `text`'s lines are
  // separated by CR LF.
  virtual void ShowMessageBox(std::string_view title, std::string_view text) = 0;
  // The window goes away; nothing is drawn after this.
  virtual void Destroy() = 0;
  // The next window event: one already pending, or with `wait` the next to come. Without `wait`,
  // nothing when none is pending.
  virtual std::optional<WindowEvent> NextEvent(bool wait) = 0;
  virtual ViewSize VisibleSize() const = 0;
};

}  // namespace triliza
