/*
 * Points ncurses' descriptor number at a pipe or the tty with dup2, so ncurses' own stream notices
 * nothing. Route picks the target before an update and TakeInto drains the pipe after it. A
 * negative read_end_ means no pipe, and both then do nothing.
 */
#include "platform/tty/curses_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace triliza {

namespace {

constexpr int kPipeSize = 1 << 20;
// More than ncurses sends for a cell at most (a move, attributes, a character of the locale).
constexpr long kBytesPerCell = 16;

}  // namespace

CursesOutput::~CursesOutput() {
  Release();
}

void CursesOutput::Capture(int curses_fd, int tty_fd) {
  std::array<int, 2> ends{};
  if (curses_fd < 0 || pipe2(ends.data(), O_CLOEXEC) != 0) return;
  fcntl(ends[1], F_SETPIPE_SZ, kPipeSize);
  // The kernel may refuse the size asked for, so FitTo relies on the size read back.
  const int capacity = fcntl(ends[1], F_GETPIPE_SZ);
  // An empty pipe must end TakeInto's loop, not block it.
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  if (capacity <= 0 || dup2(ends[1], curses_fd) < 0) {
    close(ends[0]);
    close(ends[1]);
    return;
  }
  curses_fd_ = curses_fd;
  tty_fd_ = tty_fd;
  read_end_ = ends[0];
  write_end_ = ends[1];
  capacity_ = capacity;
  into_pipe_ = true;
}

void CursesOutput::Route(bool into_pipe) {
  if (read_end_ < 0 || into_pipe == into_pipe_) return;
  if (dup2(into_pipe ? write_end_ : tty_fd_, curses_fd_) >= 0) into_pipe_ = into_pipe;
}

void CursesOutput::TakeInto(std::string& bytes) const {
  if (read_end_ < 0 || !into_pipe_) return;
  std::array<char, 16384> chunk{};
  for (;;) {
    const ssize_t count = read(read_end_, chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;  // all of it (EAGAIN)
    bytes.append(chunk.data(), static_cast<std::size_t>(count));
    // ncurses has finished writing: a short read took everything.
    if (static_cast<std::size_t>(count) < chunk.size()) return;
  }
}

void CursesOutput::FitTo(long cells, std::string& bytes) {
  // A pipe of 1048576 bytes serves up to 65536 cells.
  if (read_end_ < 0 || cells * kBytesPerCell <= capacity_) return;
  TakeInto(bytes);
  // Must precede Release: Route needs read_end_, and ncurses would otherwise write into a pipe
  // without a reader.
  Route(false);
  Release();
}

void CursesOutput::Release() {
  if (read_end_ >= 0) close(read_end_);
  if (write_end_ >= 0) close(write_end_);
  read_end_ = -1;
  write_end_ = -1;
}

}  // namespace triliza
