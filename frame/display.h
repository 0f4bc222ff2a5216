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

// Moves of the view over the screen, from view keys and scroll bars; none of them reaches the
// program. PageLeft and PageRight are a scroll bar's page moves, by the window's width.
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
  CtrlEnd,
  PageLeft,
  PageRight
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
    ViewTo,   // a scroll-bar thumb set by the user: `view_origin` is the origin asked for, the
              // other axis as the display last showed it
    Focus,    // the window gained (`focused`) or lost the keyboard focus
  };
  Type type = Type::Char;
  std::uint8_t character = 0;
  ViewKey view_key = ViewKey::Left;
  CellPos view_origin = {};
  bool focused = false;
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
  // The caret marks the cursor cell during a key wait while the window has the focus, and is
  // hidden otherwise. A window counts as focused from its creation until it reports otherwise.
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
  // The cells the window shows at once. A window resized by the user may show less than the view
  // it was last given until the terminal has seen the Resize event; it clamps that view itself.
  virtual ViewSize VisibleSize() const = 0;
};

}  // namespace triliza
