// The terminal the program runs on: its operations, its window's states, line input, the key
// buffer and the text channels. Window events are processed only inside these operations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/screen.h"
#include "frame/view.h"
#include "langsupport/short_string.h"
#include "frame/display.h"

namespace triliza {

// How a program that is the whole process ends: with the exit code, without returning.
class ProcessEnd {
 public:
  [[noreturn]] virtual void End(int exit_code) = 0;

 protected:
  ~ProcessEnd() = default;
};

inline constexpr std::size_t kTitleLength = 79;
inline constexpr std::size_t kKeyBufferSize = 64;
inline constexpr std::size_t kInputLineLength = 126;
inline constexpr std::size_t kChannelBufferSize = 128;

class Terminal {
 public:
  enum class WindowState { NotCreated, Active, Inactive, Gone };

  // Binds the terminal to its display; `title` (Windows-1253) is cut to 79 characters.
  Terminal(Display& display, std::string_view title);
  // The same with the title that `default_title` gives, asked for only when the title is first
  // needed (the window created, or the end-of-program caption) and TermSetTitle has not yet
  // replaced it.
  Terminal(Display& display, std::string (*default_title)());

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Replaces the stored title (up to a NUL, at most 79 characters); the caption of a window that
  // exists does not change.
  void TermSetTitle(std::string_view title);
  // Writes width minus length spaces first when the width is larger, then the text.
  void TermWrite(std::string_view text, int width = 0);
  void TermWriteLn();
  // The rest of the current line without its line end, at most max_length bytes.
  ShortString TermRead(std::size_t max_length = ShortString::kCapacity);
  // One whole number; a bad token sets the I/O result to 106 and gives 0.
  std::int32_t TermReadInt();
  // Drops input up to and including the next line end.
  void TermReadLn();
  void TermClear();
  // Waits for a typed character and returns it, without echo.
  std::uint8_t TermReadKey();
  // Destroys the window and ends the program with exit code 0: through the process's end when one
  // is set, otherwise by unwinding to the program block's caller.
  [[noreturn]] void TermClose();
  // Ends the program through the failure report when the I/O result is not 0. The location is the
  // caller's code just after the call.
  void CheckIO();

  // The end-of-program handling: a window that still exists turns inactive and stays until the
  // user closes it.
  void EndOfProgram();

  WindowState window_state() const { return state_; }

  // Makes TermClose end the process there and then, as in a program that is the whole process:
  // nothing of the statements that called it runs again, so nothing needs unwinding.
  void EndProcessAtClose(ProcessEnd& end) { process_end_ = &end; }

 private:
  // The stored title, the default one taken now if it is still to come.
  const std::string& Title();
  void EnsureWindow();
  // Adds bytes to the output channel's buffer, handing each full buffer to the screen.
  void Collect(std::string_view bytes);
  // Hands the collected output to the screen.
  void FlushOutput();
  // Puts bytes on the screen by the write rules, then draws and processes pending events.
  void ShowBytes(std::string_view bytes);
  // Sends the changed rows, then the cursor and the view.
  void Draw();
  void ProcessPendingEvents();
  void HandleEvent(const WindowEvent& event);
  void DestroyWindow();
  // Shows the caret exactly while a key wait runs in an active window that has the focus.
  void UpdateCaret();
  // The key wait: the first character of the key buffer, once there is one.
  std::uint8_t WaitForKey();
  // Line input: collects one typed line into the input channel.
  void TakeLine();
  bool InputPending() const { return input_position_ < input_length_; }
  std::uint8_t InputByte(std::size_t at) const { return static_cast<std::uint8_t>(input_[at]); }

  Display& display_;
  ProcessEnd* process_end_ = nullptr;
  WindowState state_ = WindowState::NotCreated;
  bool break_checking_ = true;
  bool key_waiting_ = false;
  bool focused_ = true;
  bool caret_shown_ = false;
  std::string title_;
  std::string (*default_title_)() = nullptr;
  Screen screen_;
  View view_;

  std::array<std::uint8_t, kKeyBufferSize> keys_{};
  std::size_t key_head_ = 0;
  std::size_t key_count_ = 0;

  std::array<char, kChannelBufferSize> input_{};
  std::size_t input_length_ = 0;
  std::size_t input_position_ = 0;

  std::array<char, kChannelBufferSize> output_{};
  std::size_t output_length_ = 0;
};

}  // namespace triliza
