// The seam between the program's terminal and a display: cells and captions go out, window
// events come in. Every rule of the terminal lives above this line, in frame/; a display in
// platform/ only carries. What a display must keep besides its calls:
// - A display that cannot show a window where it runs is refused before it is made: its opener
//   returns none, with the reason. Once made, nothing it does fails towards the terminal: a window
//   that cannot be had after all, or that is lost (its device or server gone), is reported as a
//   Close at the next event, as if the user had closed it.
// - NextEvent(false) never blocks.
// - Everything runs on the terminal's one thread, and no C++ exception crosses a toolkit's
//   callback: a callback only records what happened, for NextEvent to hand on.
// - Keys come with their modifier (`control`) as the user pressed them; what Ctrl does to a view
//   key is the view's to say.
#pragma once

#include <algorithm>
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

// The first cell a view of `size` shows, `origin` held so that the view stays on the screen.
constexpr CellPos ClampOrigin(CellPos origin, ViewSize size) {
  return {std::clamp(origin.row, 0, kScreenRows - size.rows),
          std::clamp(origin.column, 0, kScreenColumns - size.columns)};
}

// The caret of a window display: one cell wide and this many pixels high, on the baseline.
inline constexpr int kCaretHeightPixels = 2;

// Moves of the view over the screen, from view keys, scroll bars and the mouse wheel; none of them
// reaches the program. PageLeft and PageRight are a scroll bar's page moves, by the window's
// width; each wheel step is one notch of the wheel, or with Shift one notch sideways.
enum class ViewKey {
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Home,
  End,
  PageLeft,
  PageRight,
  WheelUp,
  WheelDown,
  WheelLeft,
  WheelRight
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
    ViewTo,   // a scroll bar moved by the user: `view_origin` is the origin asked for, the
              // other axis as the display last showed it
    Focus,    // the window gained (`focused`) or lost the keyboard focus
  };
  Type type = Type::Char;
  std::uint8_t character = 0;
  ViewKey view_key = ViewKey::Left;
  bool control = false;  // Ctrl was held with the view key
  CellPos view_origin = {};
  bool focused = false;
};

class Display {
 public:
  virtual ~Display() = default;

  // The window appears under `caption` (Windows-1253). Called once, before any drawing.
  virtual void Create(std::string_view caption) = 0;
  // Changes the caption of the window that exists; `active` is false once the program has
  // stopped and the window only waits to be closed.
  virtual void SetCaption(std::string_view caption, bool active) = 0;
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
