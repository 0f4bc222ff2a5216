// The window on a text terminal (the user's tty), drawn through ncursesw: the title bar on the
// first row, the view of the screen below it, the caret on the tty's cursor, and the message box
// over them. Keys are read as bytes and decoded here; signals arrive through a pipe. Every rule of
// the window stays in the terminal above; this display only carries. A tty on which ncurses
// cannot start after all, or that goes away, is reported as a Close at the next event.
//
// The work is split by job: tty_window.cpp (the window's life on the tty, its size, and job
// control), tty_events.cpp (the input pump, signals and NextEvent), tty_drawing.cpp (what is
// handed to curses, and the caret), tty_message_box.cpp (the failure report's box); curses.h
// draws with ncurses and sends each key wait's bytes in one write.
#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "frame/display.h"
#include "platform/tty/curses.h"
#include "platform/tty/key_decoder.h"
#include "platform/tty/tty_locale_text.h"
#include "platform/tty/tty_strings.h"
#include "platform/tty/window_layout.h"

namespace triliza {

class TtyDisplay final : public Display {
 public:
  // `codeset` is the locale's character set, for typed text; the locale is already set.
  TtyDisplay(int input_fd, int output_fd, std::string_view codeset);
  ~TtyDisplay() override;
  TtyDisplay(const TtyDisplay&) = delete;
  TtyDisplay& operator=(const TtyDisplay&) = delete;

  void Create(std::string_view caption) override;
  // An inactive window's title bar also says how to close it.
  void SetCaption(std::string_view caption, bool active) override;
  void DrawRow(int row, const ScreenRow& cells) override;
  void FinishDraw(CellPos cursor, CellPos view_origin) override;
  void ShowCaret(bool visible) override;
  void Beep() override;
  // Dismissed by Enter, Space, Escape or a click on OK; the tty going away, a hang-up or SIGTERM
  // dismiss it too, and the window then closes at the next event.
  void ShowMessageBox(std::string_view title, std::string_view text) override;
  void Destroy() override;
  std::optional<WindowEvent> NextEvent(bool wait) override;
  ViewSize VisibleSize() const override;

 private:
  // What reaches the window: a key, or what a signal or the device says.
  struct Input {
    enum class Type { Key, Close, Break, Resize };
    Type type = Type::Key;
    TtyKey key;
  };

  // The window on the tty, and job control.
  void Suspend();
  // Back from a stop: saves the user's modes again, turns ours on and draws the window whole.
  void Resume();
  // Continued after a stop from outside: the shell may have changed the modes and the screen
  // meanwhile.
  void OnContinue();
  // The user's tty as it was; the window stays in memory.
  void Leave();
  // Takes the tty's size; true when it is new, and everything is to be drawn again.
  bool Measure();
  // The view origin that fits the current size: a resize is drawn at once, before the terminal
  // has moved the view.
  CellPos ShownOrigin() const;

  // Events.
  std::optional<Input> NextInput(bool wait);
  // Reads what the tty and the signal pipe have; with `wait`, blocks until something comes or an
  // Escape's deadline passes. False when nothing came of it.
  bool Pump(bool wait);
  void OnSignal(int signal_number);

  // Drawing.
  // Hands curses what changed since the last time; nothing reaches the tty yet.
  void Render();
  // Sends it all, with the caret shown or hidden as it should be while we wait: a caret hidden
  // and shown again in between costs nothing, and an echoed key costs its own bytes.
  void Flush();
  std::optional<CellPos> CursorOnTty() const;
  std::string TitleBytes() const;

  // The message box.
  void RenderMessageBox();
  // Where the box of the failure report stands on the tty as it is now.
  MessageBoxLayout MessageBoxNow() const;

  int input_fd_;
  int output_fd_;
  KeyDecoder decoder_;
  TtyLocaleText text_;
  Curses curses_;
  int signal_fd_ = -1;
  bool up_ = false;           // our modes are on and the window is on the tty
  bool input_ended_ = false;  // no tty any more, or ncurses never started on it: a Close is due
  bool resumed_ = false;      // back from our own stop; its SIGCONT is still to come
  std::deque<Input> signalled_;
  std::chrono::steady_clock::time_point last_idle_look_{};

  TtyStrings strings_;  // what this tty is sent, from terminfo
  termios program_modes_{};

  std::string caption_;
  bool inactive_ = false;
  std::array<ScreenRow, kScreenRows> rows_{};
  std::uint32_t changed_rows_ = 0;  // a bit for each screen row drawn since the last Render
  static_assert(kScreenRows <= 32);
  bool redraw_all_ = true;  // every line again: a new size, a moved view, the box shown or gone
  CellPos shown_origin_;
  // Each screen row as its visible cells were last handed to curses.
  std::array<ScreenRow, kScreenRows> handed_{};
  bool title_due_ = false;        // the tty's title, at the next Flush
  bool caption_changed_ = false;  // the title bar, at the next Render
  CellPos cursor_;
  CellPos origin_;
  bool caret_wanted_ = false;
  bool caret_shown_ = false;
  std::optional<std::pair<std::u32string, std::u32string>> message_box_;  // title and text
};

}  // namespace triliza
