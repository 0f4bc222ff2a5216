// ncurses as the display uses it: the cells handed to it, and the one write a key wait sends.
// ncurses keeps a copy of the tty's cells; this class keeps another, of what ncurses was handed,
// so that only a cell that changed reaches it. What ncurses writes is caught (CursesOutput) and
// leaves with the display's own bytes in one write, so that an echoed key costs its own bytes
// and nothing in between is seen. Only this class talks to ncurses.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/display.h"
#include "platform/tty/curses_output.h"
#include "platform/tty/tty_locale_text.h"

namespace triliza {

class Curses {
 public:
  enum class Style : std::uint8_t { Plain, Reverse, Bold };

  explicit Curses(TtyLocaleText text) : text_(text) {}
  Curses(const Curses&) = delete;
  Curses& operator=(const Curses&) = delete;

  // ncurses on descriptors of its own, in raw mode without echo, on the tty of these; false when
  // it cannot start there. `program_modes` gets the tty's modes as ncurses set them. Nothing has
  // reached the tty yet: Begin sends what ncurses starts a screen with.
  bool Start(int input_fd, int output_fd, termios& program_modes);
  // Queues what ncurses starts with, the other screen and a clear, ahead of everything else.
  void Begin();

  int lines() const { return lines_; }
  int columns() const { return columns_; }
  // The tty is `lines` by `columns` now. True when ncurses took a new size and its lines were
  // started again: everything is to be handed to it again.
  bool Resize(int lines, int columns);
  // ncurses' lines blank, and every line to be handed to it again.
  void StartLines();
  // The next update sends the whole tty again: it may have been written over meanwhile.
  void RepaintAll();

  // Hands ncurses `text` at a cell, cut at the tty's right edge; only the cells that differ from
  // what it holds already go to it. Nothing reaches the tty yet.
  void Put(int row, int column, std::u32string_view text, Style style);
  // Ends what Render hands over: the cursor goes to `cursor`.
  void Commit(CellPos cursor);

  // Bytes of the display's own, to go out ahead of the drawing at the next Update.
  void Queue(std::string_view bytes) { queued_ += bytes; }
  // What was queued is not sent: the user has the tty back.
  void DropQueued() { queued_.clear(); }
  // Sends in one write what was queued, what ncurses sends for the cells handed to it since the
  // last update, and then `after`.
  void Update(std::string_view after);

 private:
  // A cell as ncurses was handed it; `attributes` are ncurses' own.
  struct Cell {
    wchar_t character = L' ';
    std::uint32_t attributes = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  // ncurses looks at every blank line at the bottom, of its screen and of the tty's, on every
  // update, to clear them at once if it can; it does not when the last cell is no plain blank. A
  // plain space there is made an invisible one, which looks the same.
  void MarkLastCell();
  // Put, with ncurses' attributes.
  void PutWith(int row, int column, std::u32string_view text, std::uint32_t attributes);
  void LineChanged(int line);
  void Write(std::string_view bytes) const;

  TtyLocaleText text_;
  CursesOutput output_;  // what ncurses writes, to join ours in one write
  int output_fd_ = -1;   // the tty, where the one write goes
  int columns_ = kScreenColumns;
  int lines_ = kScreenRows + 1;
  std::vector<std::vector<Cell>> given_;  // each tty line as last handed to ncurses
  bool touched_ = true;                   // cells put since ncurses last took its window's changes
  CellPos cursor_;                        // where ncurses was last told the cursor is
  std::string queued_;                    // to go out ahead of the drawing at the next Update
  int first_changed_line_ = -1;           // of what ncurses was given since the last Update
  bool several_lines_changed_ = false;
};

}  // namespace triliza
