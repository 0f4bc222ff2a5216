/*
 * Connects the program's text calls to a screen model, a key buffer and a window on a Display.
 * Output is collected in a fixed buffer, applied to the screen and drawn; pending events are then
 * handled, so a write can end the run by throwing ProgramStop. For input, Char events fill a ring
 * of keys, TakeLine edits them into one line, and the read calls consume that line from
 * input_position_. The window is created when first needed. While IoResult is nonzero, writes and
 * line reads return at once.
 */
#include "frame/terminal.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "frame/fatal_error.h"
#include "frame/integer_token.h"
#include "frame/io_result.h"
#include "frame/program_stop.h"
#include "text/control_bytes.h"

namespace triliza {

namespace {

// Marks a key wait in progress however it ends, a stop included; the caret follows it.
template <typename UpdateCaret>
class KeyWaitScope {
 public:
  KeyWaitScope(bool& waiting, UpdateCaret update_caret)
      : waiting_(waiting), update_caret_(update_caret) {
    // The flag is set before the callback, because UpdateCaret reads it to decide whether the
    // caret shows.
    waiting_ = true;
    update_caret_();
  }
  // Runs during a throw as well. If the window was destroyed meanwhile, the caret is already
  // hidden, so UpdateCaret makes no display call.
  ~KeyWaitScope() {
    waiting_ = false;
    update_caret_();
  }
  KeyWaitScope(const KeyWaitScope&) = delete;
  KeyWaitScope& operator=(const KeyWaitScope&) = delete;

 private:
  bool& waiting_;
  UpdateCaret update_caret_;
};

}  // namespace

Terminal::Terminal(Display& display, std::string_view title) : display_(display) {
  TermSetTitle(title);
}

Terminal::Terminal(Display& display, std::string (*default_title)())
    : display_(display), default_title_(default_title) {}

void Terminal::TermSetTitle(std::string_view title) {
  default_title_ = nullptr;
  // The title is zero-terminated text: a NUL ends it.
  title = title.substr(0, title.find('\0'));
  title_.assign(title.substr(0, kTitleLength));
}

const std::string& Terminal::Title() {
  // The default title is computed on first use. TermSetTitle clears the source, so later calls
  // return the stored text.
  if (const auto source = default_title_) TermSetTitle(source());
  return title_;
}

void Terminal::TermWrite(std::string_view text, int width) {
  if (IoResult != 0) return;
  static constexpr std::string_view kSpaces = "                                ";
  // Right-aligns the text in `width` columns: 5 bytes in width 45 need 40 spaces, collected as 32
  // and then 8. Text as wide as the field or wider gets none and is not cut.
  for (auto padding = static_cast<long>(width) - static_cast<long>(text.size()); padding > 0;
       padding -= static_cast<long>(kSpaces.size())) {
    Collect(kSpaces.substr(0, static_cast<std::size_t>(std::min<long>(padding, kSpaces.size()))));
  }
  Collect(text);
  FlushOutput();
}

void Terminal::Collect(std::string_view bytes) {
  while (!bytes.empty()) {
    // Flushing only when full lets text of any length pass through; the last part stays buffered
    // until the caller flushes it.
    if (output_length_ == output_.size()) FlushOutput();
    const std::size_t count = std::min(bytes.size(), output_.size() - output_length_);
    std::copy_n(bytes.begin(), count, output_.begin() + static_cast<std::ptrdiff_t>(output_length_));
    output_length_ += count;
    bytes.remove_prefix(count);
  }
}

void Terminal::TermWriteLn() {
  if (IoResult != 0) return;
  TermWrite("\r\n");
}

// Stops at the line end without going past it: reading "AB\r\n" returns "AB" and leaves the LF, so
// another call returns empty text instead of waiting for a new line. TermReadLn moves on.
ShortString Terminal::TermRead(std::size_t max_length) {
  ShortString text;
  if (IoResult != 0) return text;
  if (!InputPending()) TakeLine();
  const std::size_t limit =
      max_length < ShortString::kCapacity ? max_length : ShortString::kCapacity;
  while (InputPending() && text.size() < limit) {
    const std::uint8_t byte = InputByte(input_position_);
    if (byte == kEnter || byte == kLineFeed) break;
    text.Append(input_[input_position_++]);
  }
  // The CR of the line end is dropped; the LF stays for TermReadLn.
  if (InputPending() && InputByte(input_position_) == kEnter) ++input_position_;
  return text;
}

std::int32_t Terminal::TermReadInt() {
  if (IoResult != 0) return 0;
  // Blanks and line ends count as separators, so empty lines are skipped and new ones requested
  // until a token starts.
  for (;;) {
    if (!InputPending()) TakeLine();
    while (InputPending() && InputByte(input_position_) <= ' ')
      ++input_position_;
    if (InputPending()) break;
  }
  const std::size_t start = input_position_;
  while (InputPending() && InputByte(input_position_) > ' ' &&
         input_position_ - start < kIntegerTokenLength) {
    ++input_position_;
  }
  // The token is already consumed here, so a rejected one is not read again.
  const auto value = ParseIntegerToken({input_.data() + start, input_position_ - start});
  if (!value) {
    IoResult = kIoInvalidNumericInput;
    return 0;
  }
  return *value;
}

// Discards the rest of the line through its CR LF, or just the LF that TermRead left. With nothing
// pending it waits for a whole line and drops that.
void Terminal::TermReadLn() {
  if (IoResult != 0) return;
  if (!InputPending()) TakeLine();
  while (InputPending()) {
    const std::uint8_t byte = InputByte(input_position_++);
    if (byte == kLineFeed) break;
    if (byte == kEnter) {
      if (InputPending() && InputByte(input_position_) == kLineFeed) ++input_position_;
      break;
    }
  }
}

void Terminal::TermClear() {
  EnsureWindow();
  screen_.Clear();
  view_.Home();
  Draw();
}

std::uint8_t Terminal::TermReadKey() {
  EnsureWindow();
  return WaitForKey();
}

void Terminal::TermClose() {
  if (state_ == WindowState::Active || state_ == WindowState::Inactive) DestroyWindow();
  // With a process end registered, the run finishes here without unwinding; otherwise the
  // exception carries the normal exit code up to the program block.
  if (process_end_ != nullptr) process_end_->End(kExitNormal);
  throw ProgramStop{kExitNormal};
}

// Kept out of line so that the return address is the code that called the check. IoResult is left
// set.
[[gnu::noinline]] void Terminal::CheckIO() {
  if (IoResult != 0) RaiseIoError(IoResult, __builtin_return_address(0));
}

void Terminal::EndOfProgram() {
  if (state_ != WindowState::Active) return;
  // Inactive must be set before events are handled: closing the window then ends the loop below
  // instead of throwing. With break checking off, Ctrl-C is an ordinary key.
  state_ = WindowState::Inactive;
  break_checking_ = false;
  display_.SetCaption("(Inactive " + Title() + ")", false);
  while (state_ == WindowState::Inactive) {
    if (auto event = display_.NextEvent(true)) HandleEvent(*event);
  }
}

void Terminal::EnsureWindow() {
  if (state_ != WindowState::NotCreated) return;
  display_.Create(Title());
  state_ = WindowState::Active;
  view_.Resize(display_.VisibleSize());
  screen_.MarkAllChanged();
  Draw();
}

void Terminal::FlushOutput() {
  const std::string_view bytes(output_.data(), output_length_);
  // Reset before showing, since ShowBytes may throw; the view keeps the old length and the bytes
  // stay in place.
  output_length_ = 0;
  ShowBytes(bytes);
}

void Terminal::ShowBytes(std::string_view bytes) {
  EnsureWindow();
  for (int bells = screen_.Write(bytes); bells > 0; --bells)
    display_.Beep();
  view_.Track(screen_.cursor());
  Draw();
  ProcessPendingEvents();
}

void Terminal::Draw() {
  if (state_ != WindowState::Active && state_ != WindowState::Inactive) return;
  // Visits only changed rows, lowest first, clearing one bit each time: mask 10100 in binary draws
  // row 2, then row 4.
  for (auto rows = screen_.changed_rows(); rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
    display_.DrawRow(row, screen_.row(row));
  }
  screen_.MarkDrawn();
  display_.FinishDraw(screen_.cursor(), view_.origin());
}

// The state is tested again for each event, because a Close handled here destroys the window.
void Terminal::ProcessPendingEvents() {
  while (state_ == WindowState::Active || state_ == WindowState::Inactive) {
    const auto event = display_.NextEvent(false);
    if (!event) return;
    HandleEvent(*event);
  }
}

void Terminal::HandleEvent(const WindowEvent& event) {
  switch (event.type) {
    case WindowEvent::Type::Char:
      if (break_checking_ && event.character == kCtrlC) throw ProgramStop{kExitBreak};
      // The ring starts at key_head_ and new keys go behind the last one. When it is full, the new
      // key is dropped and those waiting keep their order.
      if (key_count_ < keys_.size()) {
        keys_[(key_head_ + key_count_) % keys_.size()] = event.character;
        ++key_count_;
      }
      return;
    case WindowEvent::Type::Break:
      if (break_checking_) throw ProgramStop{kExitBreak};
      return;
    case WindowEvent::Type::ViewKey:
      view_.Apply(event.view_key, event.control);
      Draw();
      return;
    case WindowEvent::Type::ViewTo:
      view_.MoveTo(event.view_origin);
      Draw();
      return;
    case WindowEvent::Type::Focus:
      focused_ = event.focused;
      UpdateCaret();
      return;
    case WindowEvent::Type::Resize:
      view_.Resize(display_.VisibleSize());
      view_.Track(screen_.cursor());
      screen_.MarkAllChanged();
      Draw();
      return;
    case WindowEvent::Type::Repaint:
      screen_.MarkAllChanged();
      Draw();
      return;
    case WindowEvent::Type::Close: {
      // Read before DestroyWindow changes the state: closing an active window stops the run,
      // closing an inactive one just ends the wait in EndOfProgram.
      const bool running = state_ == WindowState::Active;
      DestroyWindow();
      if (running) throw ProgramStop{kExitBreak};
      return;
    }
  }
}

void Terminal::DestroyWindow() {
  // A destroyed display gets no further call, so the caret of a key wait goes first.
  state_ = WindowState::Gone;
  UpdateCaret();
  display_.Destroy();
  screen_.Clear();
  view_.Home();
}

// Takes the oldest key, waiting only if none is buffered. Pending events are handled first, so a
// break already queued stops the run even when keys are available.
std::uint8_t Terminal::WaitForKey() {
  view_.Track(screen_.cursor());
  Draw();
  ProcessPendingEvents();
  if (key_count_ == 0) {
    const KeyWaitScope key_wait(key_waiting_, [this] { UpdateCaret(); });
    while (key_count_ == 0) {
      if (auto event = display_.NextEvent(true)) HandleEvent(*event);
      // What woke the wait may be the first of many events that piled up while the program could
      // not run: they all go through the key buffer before a key is taken from it, so that it
      // keeps no more than its size.
      ProcessPendingEvents();
    }
  }
  const std::uint8_t key = keys_[key_head_];
  key_head_ = (key_head_ + 1) % keys_.size();
  --key_count_;
  return key;
}

void Terminal::UpdateCaret() {
  // The display is told only about changes, so repeated calls with the same outcome cost nothing.
  const bool visible = key_waiting_ && focused_ && state_ == WindowState::Active;
  if (visible == caret_shown_) return;
  caret_shown_ = visible;
  display_.ShowCaret(visible);
}

// Echoes and edits keys until Enter, then publishes the line with CR LF. input_length_ and
// input_position_ are set last, so a stop during editing leaves them unchanged.
void Terminal::TakeLine() {
  EnsureWindow();
  std::size_t length = 0;
  for (;;) {
    const std::uint8_t key = WaitForKey();
    if (key == kEnter) break;
    if (key == kBackspace) {
      if (length > 0) {
        --length;
        ShowBytes("\b");
      }
    } else if (key >= ' ' && length < kInputLineLength) {
      input_[length++] = static_cast<char>(key);
      ShowBytes({input_.data() + length - 1, 1});
    }
  }
  ShowBytes("\r");
  input_[length++] = '\r';
  input_[length++] = '\n';
  input_length_ = length;
  input_position_ = 0;
}

}  // namespace triliza
