#include "platform/tty/tty_display.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/tty/changed_span.h"
#include "platform/tty/library_output.h"
#include "platform/tty/signal_pipe.h"
#include "platform/tty/terminal_restore.h"
#include "platform/tty/terminal_strings.h"
#include "platform/tty/window_layout.h"
#include "text/control_bytes.h"

namespace triliza {

namespace {

constexpr std::uint8_t kSpace = 32;
constexpr std::chrono::microseconds kIdleLookHolds{1000};
// An inactive window takes no keys but this one, which a new user would not guess.
constexpr std::u32string_view kCloseHint = U"F10 closes";

KeyDecoder::Millis MillisOf(std::chrono::steady_clock::time_point time) {
  using namespace std::chrono;
  return duration_cast<milliseconds>(time.time_since_epoch()).count();
}

KeyDecoder::Millis Now() {
  return MillisOf(std::chrono::steady_clock::now());
}

}  // namespace

TtyDisplay::TtyDisplay(int input_fd, int output_fd, std::string_view codeset)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      decoder_(MakeCharDecoder(codeset)),
      utf8_(codeset == "UTF-8") {}

TtyDisplay::~TtyDisplay() {
  RestoreTerminal();
}

void TtyDisplay::Create(std::string_view caption) {
  caption_ = caption;
  for (auto& row : rows_)
    row.fill(' ');

  termios user_modes{};
  tcgetattr(input_fd_, &user_modes);
  // ncurses gets descriptors of its own to wrap; the display keeps writing to `output_fd_`.
  const int library_fd = dup(output_fd_);
  FILE* out = library_fd < 0 ? nullptr : fdopen(library_fd, "w");
  FILE* in = fdopen(dup(input_fd_), "r");
  // Our handlers first: ncurses then leaves these signals alone, and does not have to set
  // SIGTSTP aside around every update.
  signal_fd_ = InstallSignalPipe();
  screen_ = out == nullptr || in == nullptr ? nullptr : newterm(nullptr, out, in);
  if (screen_ == nullptr) {
    constexpr std::string_view kNoWindow = "triliza: the terminal could not be started\n";
    [[maybe_unused]] const ssize_t ignored =
        write(STDERR_FILENO, kNoWindow.data(), kNoWindow.size());
    input_ended_ = true;  // no window: the run ends as if the user closed it
    return;
  }
  raw();
  noecho();
  nonl();
  // The display reads the keys itself; ncurses looking for them would also split its output.
  typeahead(-1);
  def_prog_mode();
  tcgetattr(input_fd_, &program_modes_);
  // From here on ncurses writes into a pipe that Flush empties. It has read the terminal's modes,
  // size and speed by then; the modes are the display's to set again after that.
  library_output_.Capture(library_fd, output_fd_);
  // Until its screen has been ended and taken up again once, ncurses sends what it holds at every
  // cursor movement, so that an update that moves the cursor would leave in several writes. Ended
  // here, before anything reached the terminal, it is taken up by the first refresh below; what
  // the ending wrote is dropped.
  endwin();
  std::string ended;
  library_output_.TakeInto(ended);
  // Again, over any handler ncurses set up all the same, which would leave by _exit: every
  // signal takes the normal path.
  signal_fd_ = InstallSignalPipe();

  const char* term = std::getenv("TERM");
  strings_ = LearnTerminalStrings(term == nullptr ? "" : term);

  ArmTerminalRestore(output_fd_, user_modes, strings_.undo);
  up_ = true;
  refresh();  // what ncurses starts with, the other screen and a clear, goes first
  library_output_.TakeInto(outgoing_);
  outgoing_ += strings_.enter;
  caret_shown_ = true;  // as the user had it
  title_due_ = true;
  Measure();
  if (given_.empty()) StartLines();
  Render();
}

void TtyDisplay::SetCaption(std::string_view caption, bool active) {
  caption_ = caption;
  inactive_ = !active;
  title_due_ = true;
  caption_changed_ = true;
  Render();
}

void TtyDisplay::DrawRow(int row, const ScreenRow& cells) {
  rows_[static_cast<std::size_t>(row)] = cells;
  changed_rows_ |= std::uint32_t{1} << row;
}

void TtyDisplay::FinishDraw(CellPos cursor, CellPos view_origin) {
  cursor_ = cursor;
  origin_ = view_origin;
  Render();
}

void TtyDisplay::ShowCaret(bool visible) {
  caret_wanted_ = visible;
}

void TtyDisplay::Beep() {
  if (up_) outgoing_ += '\a';
}

void TtyDisplay::ShowMessageBox(std::string_view title, std::string_view text) {
  message_box_.emplace(FromCp1253(title), FromCp1253(text));
  redraw_all_ = true;
  Render();
  for (;;) {
    const auto input = NextInput(true);
    if (!input || input->type == Input::Type::Break) continue;
    if (input->type == Input::Type::Resize) {
      Render();
      continue;
    }
    if (input->type == Input::Type::Close) {
      signalled_.push_front(*input);  // the window closes once the box is gone
      break;
    }
    const TtyKey& key = input->key;
    if (key.type == TtyKey::Type::Char &&
        (key.character == kEnter || key.character == kSpace || key.character == kEscape)) {
      break;
    }
    if (key.type == TtyKey::Type::Click && MessageBoxNow().IsOnButton(key.row, key.column)) break;
  }
  message_box_.reset();
  redraw_all_ = true;
  Render();
}

void TtyDisplay::Destroy() {
  Leave();
}

std::optional<WindowEvent> TtyDisplay::NextEvent(bool wait) {
  for (;;) {
    const auto input = NextInput(wait);
    if (!input) return std::nullopt;
    switch (input->type) {
      case Input::Type::Close:
        return WindowEvent{WindowEvent::Type::Close};
      case Input::Type::Break:
        return WindowEvent{WindowEvent::Type::Break};
      case Input::Type::Resize:
        return WindowEvent{WindowEvent::Type::Resize};
      case Input::Type::Key:
        break;
    }
    const TtyKey& key = input->key;
    switch (key.type) {
      case TtyKey::Type::Char:
        return WindowEvent{WindowEvent::Type::Char, key.character};
      case TtyKey::Type::ViewKey:
        return WindowEvent{WindowEvent::Type::ViewKey, 0, key.view_key, key.control};
      case TtyKey::Type::CloseKey:
        return WindowEvent{WindowEvent::Type::Close};
      case TtyKey::Type::Click: {
        const auto bar = LayoutTitleBar({}, std::min(columns_, kScreenColumns), {});
        if (key.row == 0 && bar.IsOnCloseBox(key.column)) {
          return WindowEvent{WindowEvent::Type::Close};
        }
        break;
      }
      case TtyKey::Type::Suspend:
        break;  // handled where it was read
    }
  }
}

ViewSize TtyDisplay::VisibleSize() const {
  return {std::clamp(columns_, 1, kScreenColumns), std::clamp(lines_ - 1, 1, kScreenRows)};
}

std::optional<TtyDisplay::Input> TtyDisplay::NextInput(bool wait) {
  for (;;) {
    if (auto key = decoder_.Next()) {
      if (key->type == TtyKey::Type::Suspend) {
        Suspend();
        return Input{Input::Type::Resize, {}};
      }
      return Input{Input::Type::Key, *key};
    }
    if (!signalled_.empty()) {
      const Input input = signalled_.front();
      signalled_.pop_front();
      return input;
    }
    if (input_ended_) return Input{Input::Type::Close, {}};
    if (!Pump(wait) && !wait) return std::nullopt;
  }
}

bool TtyDisplay::Pump(bool wait) {
  int timeout = 0;
  if (wait) {
    Flush();  // what the user sees while we wait
    const auto deadline = decoder_.Deadline();
    timeout = deadline
                  ? static_cast<int>(std::clamp<KeyDecoder::Millis>(*deadline - Now(), 0, INT_MAX))
                  : -1;
  }
  // Output asks for pending events after every batch; a look a moment ago that found nothing
  // holds for a little while.
  std::chrono::steady_clock::time_point looked{};
  if (!wait) {
    looked = std::chrono::steady_clock::now();
    if (looked - last_idle_look_ < kIdleLookHolds) return false;
  }
  std::array<pollfd, 2> watched = {pollfd{input_fd_, POLLIN, 0}, pollfd{signal_fd_, POLLIN, 0}};
  const int ready = poll(watched.data(), signal_fd_ >= 0 ? 2 : 1, timeout);
  if (ready == 0 && !wait) last_idle_look_ = looked;
  if (ready < 0) {
    if (errno != EINTR) input_ended_ = true;  // nothing left to wait on
    return true;
  }
  if (ready == 0) {
    decoder_.Expire(Now());
    return decoder_.HasKeys();
  }
  if ((watched[1].revents & POLLIN) != 0) {
    while (const auto signal_number = TakeSignal())
      OnSignal(*signal_number);
  }
  if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
    std::array<unsigned char, 256> bytes;  // what read fills, and no more, is looked at
    const ssize_t count = read(input_fd_, bytes.data(), bytes.size());
    if (count > 0) {
      const auto arrived = std::chrono::steady_clock::now();
      // Everything there was: as good as a look that found nothing more.
      if (static_cast<std::size_t>(count) < bytes.size()) last_idle_look_ = arrived;
      const auto now = MillisOf(arrived);
      for (ssize_t i = 0; i < count; ++i)
        decoder_.Feed(bytes[static_cast<std::size_t>(i)], now);
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      input_ended_ = true;  // end of file or an error: the terminal is gone
    }
  }
  return true;
}

void TtyDisplay::OnSignal(int signal_number) {
  switch (signal_number) {
    case SIGWINCH:
      Measure();
      Render();
      signalled_.push_back({Input::Type::Resize, {}});
      return;
    case SIGCONT:
      // After a stop of our own the window is back already.
      if (std::exchange(resumed_, false)) return;
      // A stop from outside: the shell may have changed the modes and the screen meanwhile.
      if (up_) {
        tcsetattr(input_fd_, TCSANOW, &program_modes_);
        Measure();
        clearok(curscr, TRUE);
        several_lines_changed_ = true;
        title_due_ = true;
        Render();
        signalled_.push_back({Input::Type::Resize, {}});
      }
      return;
    case SIGTSTP:
      Suspend();
      signalled_.push_back({Input::Type::Resize, {}});
      return;
    case SIGINT:
      signalled_.push_back({Input::Type::Break, {}});
      return;
    default:
      signalled_.push_back({Input::Type::Close, {}});
      return;  // hang-up, termination, quit
  }
}

void TtyDisplay::Suspend() {
  if (!up_) return;
  Leave();
  StopProcess();
  Resume();
  resumed_ = true;
}

void TtyDisplay::Resume() {
  termios user_modes{};
  tcgetattr(input_fd_, &user_modes);
  ArmTerminalRestore(output_fd_, user_modes, strings_.undo);
  up_ = true;
  tcsetattr(input_fd_, TCSANOW, &program_modes_);
  outgoing_ = strings_.enter_screen + strings_.enter;
  caret_shown_ = true;  // the restore showed it
  title_due_ = true;
  Measure();
  clearok(curscr, TRUE);
  several_lines_changed_ = true;
  Render();
}

void TtyDisplay::Leave() {
  if (!up_) return;
  RestoreTerminal();
  up_ = false;
}

void TtyDisplay::Measure() {
  winsize size{};
  if (ioctl(output_fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return;
  if (size.ws_col == columns_ && size.ws_row == lines_ && is_term_resized(lines_, columns_) == 0) {
    return;
  }
  columns_ = size.ws_col;
  lines_ = size.ws_row;
  library_output_.FitTo(static_cast<long>(lines_) * columns_, outgoing_);
  resizeterm(lines_, columns_);
  clearok(curscr, TRUE);
  several_lines_changed_ = true;
  StartLines();
}

void TtyDisplay::StartLines() {
  erase();
  library_touched_ = true;
  given_.assign(static_cast<std::size_t>(lines_),
                std::vector<Cell>(static_cast<std::size_t>(columns_), Cell{}));
  redraw_all_ = true;
}

void TtyDisplay::Render() {
  if (!up_) return;
  const int width = std::min(columns_, kScreenColumns);
  const ViewSize view = VisibleSize();
  const CellPos origin = ShownOrigin();
  if (origin != shown_origin_) redraw_all_ = true;
  shown_origin_ = origin;
  if (redraw_all_ || std::exchange(caption_changed_, false)) {
    const auto bar = LayoutTitleBar(FromCp1253(caption_), width, ViewPosition(origin, view),
                                    inactive_ ? kCloseHint : std::u32string_view{});
    Put(0, 0, bar.cells, A_REVERSE);
  }
  // The rows in view, of those changed: a key changes one row, and only that one is looked at.
  const int shown_rows = std::clamp(std::min(view.rows, lines_ - 1), 0, kScreenRows);
  const std::uint32_t in_view = ((std::uint32_t{1} << shown_rows) - 1) << origin.row;
  for (std::uint32_t due = (redraw_all_ ? in_view : changed_rows_ & in_view); due != 0;
       due &= due - 1) {
    const auto index = static_cast<std::size_t>(std::countr_zero(due));
    const int row = static_cast<int>(index) - origin.row;
    const ScreenRow& now = rows_[index];
    ScreenRow& handed = handed_[index];
    // Of a row drawn again, only the cells from the first to the last that changed.
    auto first = static_cast<std::size_t>(origin.column);
    auto end = first + static_cast<std::size_t>(view.columns);
    if (!redraw_all_) std::tie(first, end) = ChangedSpan(now, handed, first, end);
    handed = now;
    if (first == end) continue;
    const std::string_view bytes(reinterpret_cast<const char*>(now.data()) + first, end - first);
    Put(row + 1, static_cast<int>(first) - origin.column, FromCp1253(bytes), A_NORMAL);
  }
  changed_rows_ = 0;
  redraw_all_ = false;
  if (message_box_) RenderMessageBox();
  MarkLastCell();
  const auto cell = CursorOnTerminal();
  const CellPos target = cell ? *cell : CellPos{};
  // Nothing new for the library: the same cells, the cursor where it was.
  if (!library_touched_ && target == library_cursor_) return;
  library_touched_ = false;
  library_cursor_ = target;
  move(target.row, target.column);
  wnoutrefresh(stdscr);
}

void TtyDisplay::MarkLastCell() {
  const auto row = static_cast<std::size_t>(lines_ - 1);
  const auto column = static_cast<std::size_t>(columns_ - 1);
  Cell& last = given_[row][column];
  if (last.character != L' ' || last.attributes != A_NORMAL) return;
  Put(lines_ - 1, columns_ - 1, U" ", A_INVIS);
}

void TtyDisplay::Flush() {
  if (!up_) return;
  const bool visible = caret_wanted_ && !message_box_ && CursorOnTerminal().has_value();
  std::string bytes = std::exchange(outgoing_, {});
  if (!visible && caret_shown_) bytes += strings_.caret_off;
  if (std::exchange(title_due_, false)) bytes += TitleBytes();
  const bool show_caret = visible && !caret_shown_;
  caret_shown_ = visible;
  // ncurses sends a change within one line in one write of its own; anything more goes through
  // the pipe, to leave with our bytes in one write.
  library_output_.Route(!bytes.empty() || show_caret || several_lines_changed_);
  first_changed_line_ = -1;
  several_lines_changed_ = false;
  doupdate();
  library_output_.TakeInto(bytes);
  if (show_caret) bytes += strings_.caret_on;
  WriteRaw(bytes);
}

void TtyDisplay::LineChanged(int line) {
  if (first_changed_line_ < 0) {
    first_changed_line_ = line;
  } else if (line != first_changed_line_) {
    several_lines_changed_ = true;
  }
}

MessageBoxLayout TtyDisplay::MessageBoxNow() const {
  return LayoutMessageBox(message_box_->first, message_box_->second,
                          std::min(columns_, kScreenColumns), std::min(lines_, kScreenRows + 1));
}

void TtyDisplay::RenderMessageBox() {
  const auto box = MessageBoxNow();
  const auto inner = static_cast<std::size_t>(box.width - 2);
  std::u32string edge = U"+" + std::u32string(inner, U'-') + U"+";
  std::u32string blank = U"|" + std::u32string(inner, U' ') + U"|";
  Put(box.top, box.left, edge, A_NORMAL);
  Put(box.top, box.left + 2, box.title, A_BOLD);
  for (int row = box.top + 1; row < box.top + box.height - 1; ++row) {
    Put(row, box.left, blank, A_NORMAL);
  }
  for (std::size_t line = 0; line < box.lines.size(); ++line) {
    Put(box.first_line_row + static_cast<int>(line), box.left + 2, box.lines[line], A_NORMAL);
  }
  Put(box.button_row, box.button_column, MessageBoxLayout::kButton, A_REVERSE);
  Put(box.top + box.height - 1, box.left, edge, A_NORMAL);
}

void TtyDisplay::Put(int row, int column, std::u32string_view text, int attributes) {
  if (row < 0 || row >= lines_ || column >= columns_) return;
  const auto count = std::min(text.size(), static_cast<std::size_t>(columns_ - column));
  std::vector<Cell>& given = given_[static_cast<std::size_t>(row)];
  const auto wanted = [&](std::size_t i) {
    return Cell{Shown(text[i]), static_cast<std::uint32_t>(attributes)};
  };
  const auto differs = [&](std::size_t i) {
    return given[static_cast<std::size_t>(column) + i] != wanted(i);
  };
  // Only the cells that differ from what the library holds already, in runs.
  std::size_t at = 0;
  while (at < count) {
    if (!differs(at)) {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    while (end < count && differs(end))
      ++end;
    static std::vector<cchar_t> cells;  // kept from run to run: a key's echo allocates nothing
    cells.resize(end - at);
    for (std::size_t i = at; i < end; ++i) {
      const Cell cell = wanted(i);
      given[static_cast<std::size_t>(column) + i] = cell;
      const std::array<wchar_t, 2> character = {cell.character, L'\0'};
      setcchar(&cells[i - at], character.data(), static_cast<attr_t>(cell.attributes), 0, nullptr);
    }
    mvadd_wchnstr(row, column + static_cast<int>(at), cells.data(), static_cast<int>(end - at));
    library_touched_ = true;
    LineChanged(row);
    at = end;
  }
}

void TtyDisplay::WriteRaw(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t count = write(output_fd_, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone
    }
  }
}

std::string TtyDisplay::TitleBytes() const {
  if (strings_.title_start.empty()) return {};
  return strings_.title_start + LocaleBytes(FromCp1253(caption_)) + strings_.title_end;
}

std::string TtyDisplay::LocaleBytes(std::u32string_view text) const {
  std::string bytes;
  std::mbstate_t state{};
  std::array<char, MB_LEN_MAX> encoded{};
  for (const char32_t code_point : text) {
    const std::size_t length = std::wcrtomb(encoded.data(), Shown(code_point), &state);
    if (length == static_cast<std::size_t>(-1)) {
      bytes += '?';
      state = {};
    } else {
      bytes.append(encoded.data(), length);
    }
  }
  return bytes;
}

wchar_t TtyDisplay::Shown(char32_t code_point) const {
  // Control characters would act on the terminal instead of showing.
  if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) return L'?';
  if (code_point < 0x7F || utf8_) return static_cast<wchar_t>(code_point);
  std::array<char, MB_LEN_MAX> encoded{};
  std::mbstate_t state{};
  if (std::wcrtomb(encoded.data(), static_cast<wchar_t>(code_point), &state) ==
      static_cast<std::size_t>(-1)) {
    return L'?';
  }
  return static_cast<wchar_t>(code_point);
}

CellPos TtyDisplay::ShownOrigin() const {
  return ClampOrigin(origin_, VisibleSize());
}

std::optional<CellPos> TtyDisplay::CursorOnTerminal() const {
  const ViewSize view = VisibleSize();
  const CellPos origin = ShownOrigin();
  const int row = cursor_.row - origin.row;
  const int column = cursor_.column - origin.column;
  if (row < 0 || row >= view.rows || column < 0 || column >= view.columns) return std::nullopt;
  if (row + 1 >= lines_ || column >= columns_) return std::nullopt;
  return CellPos{row + 1, column};
}

}  // namespace triliza
