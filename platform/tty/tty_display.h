// The window on a text terminal, drawn with ncursesw: the title bar on the first row, the view of
// the screen below it, the caret on the terminal's cursor, and the message box over them. Keys
// are read as bytes and decoded here; signals arrive through a pipe. Every rule of the window
// stays in the terminal above; this display only carries.
#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "frame/display.h"
#include "platform/tty/key_decoder.h"
#include "platform/tty/library_output.h"
#include "platform/tty/terminal_strings.h"
#include "platform/tty/window_layout.h"

struct screen;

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
  // Dismissed by Enter, Space, Escape or a click on OK; the terminal going away, a hang-up or
  // SIGTERM dismiss it too, and the window then closes at the next event.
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

  std::optional<Input> NextInput(bool wait);
  // Reads what the terminal and the signal pipe have; with `wait`, blocks until something comes
  // or an Escape's deadline passes. False when nothing came of it.
  bool Pump(bool wait);
  void OnSignal(int signal_number);
  void Suspend();
  // Back from a stop: saves the user's modes again, turns ours on and draws the window whole.
  void Resume();
  // The user's terminal as it was; the window stays in memory.
  void Leave();
  void Measure();
  // The library's lines blank, and every line to be handed to it again.
  void StartLines();
  // Hands the library what changed since the last time; nothing reaches the terminal yet.
  void Render();
  // Sends it all, with the caret shown or hidden as it should be while we wait: a caret hidden
  // and shown again in between costs nothing, and an echoed key costs its own bytes.
  void Flush();
  // ncurses looks at every blank line at the bottom, of its screen and of the terminal's, on every
  // update, to clear them at once if it can; it does not when the last cell is no plain blank. A
  // plain space there is made an invisible one, which looks the same.
  void MarkLastCell();
  void LineChanged(int line);
  void RenderMessageBox();
  // Where the box of the failure report stands on the terminal as it is now.
  MessageBoxLayout MessageBoxNow() const;
  void Put(int row, int column, std::u32string_view text, int attributes);
  void WriteRaw(std::string_view bytes) const;
  std::string TitleBytes() const;
  std::string LocaleBytes(std::u32string_view text) const;
  wchar_t Shown(char32_t code_point) const;
  // The view origin that fits the current size: a resize is drawn at once, before the terminal
  // has moved the view.
  CellPos ShownOrigin() const;
  std::optional<CellPos> CursorOnTerminal() const;

  int input_fd_;
  int output_fd_;
  KeyDecoder decoder_;
  bool utf8_;
  int signal_fd_ = -1;
  screen* screen_ = nullptr;
  bool up_ = false;           // our modes are on and the window is on the terminal
  bool input_ended_ = false;  // the terminal went away
  bool resumed_ = false;      // back from our own stop; its SIGCONT is still to come
  std::deque<Input> signalled_;

  TerminalStrings strings_;  // what this terminal is sent, from terminfo

  std::string caption_;
  bool inactive_ = false;
  std::array<ScreenRow, kScreenRows> rows_{};
  std::uint32_t changed_rows_ = 0;  // a bit for each screen row drawn since the last Render
  static_assert(kScreenRows <= 32);
  bool redraw_all_ = true;  // every line again: a new size, a moved view, the box shown or gone
  CellPos shown_origin_;
  // Each terminal line as last handed to the library, so that only changed cells go to it.
  struct Cell {
    wchar_t character = L' ';
    std::uint32_t attributes = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  std::vector<std::vector<Cell>> given_;
  // Each screen row as its visible cells were last handed to the library.
  std::array<ScreenRow, kScreenRows> handed_{};
  bool library_touched_ = true;   // cells put since the library last took its window's changes
  CellPos library_cursor_;        // where the library was last told the cursor is
  bool title_due_ = false;        // the terminal's title, at the next Flush
  bool caption_changed_ = false;  // the title bar, at the next Render
  std::string outgoing_;          // to go out ahead of the drawing at the next Flush
  LibraryOutput library_output_;  // what ncurses writes, to join ours in one write
  int first_changed_line_ = -1;   // of what ncurses was given since the last Flush
  bool several_lines_changed_ = false;
  std::chrono::steady_clock::time_point last_idle_look_{};
  termios program_modes_{};
  CellPos cursor_;
  CellPos origin_;
  bool caret_wanted_ = false;
  bool caret_shown_ = false;
  int columns_ = kScreenColumns;
  int lines_ = kScreenRows + 1;
  std::optional<std::pair<std::u32string, std::u32string>> message_box_;  // title and text
};

}  // namespace triliza
