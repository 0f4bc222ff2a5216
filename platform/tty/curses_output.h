// What ncurses writes, held back so that it leaves the display together with the display's own
// bytes in one write. ncurses keeps its descriptor; once captured, that descriptor leads into a
// pipe, or straight to the tty again while nothing needs joining.
#pragma once

#include <string>

namespace triliza {

class CursesOutput {
 public:
  CursesOutput() = default;
  ~CursesOutput();
  CursesOutput(const CursesOutput&) = delete;
  CursesOutput& operator=(const CursesOutput&) = delete;

  // `curses_fd` is ncurses' descriptor, a duplicate of `tty_fd`. Without a pipe, ncurses goes on
  // writing to the tty itself.
  void Capture(int curses_fd, int tty_fd);
  // Into the pipe, or straight at the tty.
  void Route(bool into_pipe);
  // Appends what ncurses has written into the pipe.
  void TakeInto(std::string& bytes) const;
  // A tty of `cells` could fill the pipe in one update, and ncurses must never wait for it to be
  // read: then ncurses writes to the tty from now on, after what it wrote is taken.
  void FitTo(long cells, std::string& bytes);

 private:
  void Release();

  int curses_fd_ = -1;
  int tty_fd_ = -1;
  int read_end_ = -1;
  int write_end_ = -1;
  long capacity_ = 0;
  bool into_pipe_ = false;
};

}  // namespace triliza
