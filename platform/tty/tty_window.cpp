// The window's life on the tty: its start, with our modes, the other screen and the title; its
// size; a stop (Ctrl-Z, or SIGTSTP) and the way back; and the end, the user's tty as it was.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/tty/signal_pipe.h"
#include "platform/tty/tty_display.h"
#include "platform/tty/tty_restore.h"
#include "text/messages.h"

namespace triliza {

TtyDisplay::TtyDisplay(int input_fd, int output_fd, std::string_view codeset)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      decoder_(MakeCharDecoder(codeset)),
      text_(codeset),
      curses_(text_) {}

TtyDisplay::~TtyDisplay() {
  RestoreTty();
}

void TtyDisplay::Create(std::string_view caption) {
  caption_ = caption;
  for (auto& row : rows_)
    row.fill(' ');

  termios user_modes{};
  tcgetattr(input_fd_, &user_modes);
  // Our handlers first: ncurses then leaves these signals alone, and does not have to set
  // SIGTSTP aside around every update.
  signal_fd_ = InstallSignalPipe();
  if (!curses_.Start(input_fd_, output_fd_, program_modes_)) {
    const char* const no_window = Translate("triliza: the terminal could not be started\n");
    [[maybe_unused]] const ssize_t ignored =
        write(STDERR_FILENO, no_window, std::strlen(no_window));
    // Nothing fails towards the terminal above: the run ends as if the user closed the window.
    input_ended_ = true;
    return;
  }
  // Again, over any handler ncurses set up all the same, which would leave by _exit: every
  // signal takes the normal path.
  signal_fd_ = InstallSignalPipe();

  const char* term = std::getenv("TERM");
  strings_ = LearnTtyStrings(term == nullptr ? "" : term);

  ArmTtyRestore(output_fd_, user_modes, strings_.undo);
  up_ = true;
  curses_.Begin();
  curses_.Queue(strings_.enter);
  caret_shown_ = true;  // as the user had it
  title_due_ = true;
  if (!Measure()) curses_.StartLines();  // at the size ncurses found
  Render();
}

void TtyDisplay::SetCaption(std::string_view caption, bool active) {
  caption_ = caption;
  inactive_ = !active;
  title_due_ = true;
  caption_changed_ = true;
  Render();
}

void TtyDisplay::Destroy() {
  Leave();
}

ViewSize TtyDisplay::VisibleSize() const {
  return {std::clamp(curses_.columns(), 1, kScreenColumns),
          std::clamp(curses_.lines() - 1, 1, kScreenRows)};
}

CellPos TtyDisplay::ShownOrigin() const {
  return ClampOrigin(origin_, VisibleSize());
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
  ArmTtyRestore(output_fd_, user_modes, strings_.undo);
  up_ = true;
  tcsetattr(input_fd_, TCSANOW, &program_modes_);
  curses_.Queue(strings_.enter_screen);
  curses_.Queue(strings_.enter);
  caret_shown_ = true;  // the restore showed it
  title_due_ = true;
  Measure();
  curses_.RepaintAll();
  Render();
}

void TtyDisplay::OnContinue() {
  // After a stop of our own the window is back already.
  if (std::exchange(resumed_, false) || !up_) return;
  tcsetattr(input_fd_, TCSANOW, &program_modes_);
  Measure();
  curses_.RepaintAll();
  title_due_ = true;
  Render();
  signalled_.push_back({Input::Type::Resize, {}});
}

void TtyDisplay::Leave() {
  if (!up_) return;
  RestoreTty();
  curses_.DropQueued();
  up_ = false;
}

bool TtyDisplay::Measure() {
  winsize size{};
  if (ioctl(output_fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return false;
  }
  if (!curses_.Resize(size.ws_row, size.ws_col)) return false;
  redraw_all_ = true;
  return true;
}

}  // namespace triliza
