#include "platform/tty/curses.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace triliza {

namespace {

std::uint32_t AttributesOf(Curses::Style style) {
  switch (style) {
    case Curses::Style::Reverse:
      return A_REVERSE;
    case Curses::Style::Bold:
      return A_BOLD;
    case Curses::Style::Plain:
      break;
  }
  return A_NORMAL;
}

}  // namespace

bool Curses::Start(int input_fd, int output_fd, termios& program_modes) {
  // ncurses gets descriptors of its own to wrap; the display keeps writing to `output_fd`.
  const int curses_fd = dup(output_fd);
  FILE* out = curses_fd < 0 ? nullptr : fdopen(curses_fd, "w");
  FILE* in = fdopen(dup(input_fd), "r");
  if (out == nullptr || in == nullptr || newterm(nullptr, out, in) == nullptr) return false;
  raw();
  noecho();
  nonl();
  // The display reads the keys itself; ncurses looking for them would also split its output.
  typeahead(-1);
  def_prog_mode();
  tcgetattr(input_fd, &program_modes);
  // From here on ncurses writes into a pipe that Update empties. It has read the tty's modes,
  // size and speed by then; the modes are the display's to set again after that.
  output_.Capture(curses_fd, output_fd);
  output_fd_ = output_fd;
  // Until its screen has been ended and taken up again once, ncurses sends what it holds at every
  // cursor movement, so that an update that moves the cursor would leave in several writes. Ended
  // here, before anything reached the tty, it is taken up by the first refresh in Begin; what the
  // ending wrote is dropped.
  endwin();
  std::string ended;
  output_.TakeInto(ended);
  return true;
}

void Curses::Begin() {
  refresh();
  output_.TakeInto(queued_);
}

bool Curses::Resize(int lines, int columns) {
  if (lines == lines_ && columns == columns_ && is_term_resized(lines_, columns_) == 0) {
    return false;
  }
  lines_ = lines;
  columns_ = columns;
  output_.FitTo(static_cast<long>(lines_) * columns_, queued_);
  resizeterm(lines_, columns_);
  RepaintAll();
  StartLines();
  return true;
}

void Curses::StartLines() {
  erase();
  touched_ = true;
  given_.assign(static_cast<std::size_t>(lines_),
                std::vector<Cell>(static_cast<std::size_t>(columns_), Cell{}));
}

void Curses::RepaintAll() {
  clearok(curscr, TRUE);
  several_lines_changed_ = true;
}

void Curses::Put(int row, int column, std::u32string_view text, Style style) {
  PutWith(row, column, text, AttributesOf(style));
}

void Curses::PutWith(int row, int column, std::u32string_view text, std::uint32_t attributes) {
  if (row < 0 || row >= lines_ || column >= columns_) return;
  const auto count = std::min(text.size(), static_cast<std::size_t>(columns_ - column));
  std::vector<Cell>& given = given_[static_cast<std::size_t>(row)];
  const auto wanted = [&](std::size_t i) { return Cell{text_.Shown(text[i]), attributes}; };
  const auto differs = [&](std::size_t i) {
    return given[static_cast<std::size_t>(column) + i] != wanted(i);
  };
  // Only the cells that differ from what ncurses holds already, in runs.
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
    touched_ = true;
    LineChanged(row);
    at = end;
  }
}

void Curses::MarkLastCell() {
  const auto row = static_cast<std::size_t>(lines_ - 1);
  const auto column = static_cast<std::size_t>(columns_ - 1);
  const Cell& last = given_[row][column];
  if (last.character != L' ' || last.attributes != A_NORMAL) return;
  PutWith(lines_ - 1, columns_ - 1, U" ", A_INVIS);
}

void Curses::Commit(CellPos cursor) {
  MarkLastCell();
  // Nothing new for ncurses: the same cells, the cursor where it was.
  if (!touched_ && cursor == cursor_) return;
  touched_ = false;
  cursor_ = cursor;
  move(cursor.row, cursor.column);
  wnoutrefresh(stdscr);
}

void Curses::LineChanged(int line) {
  if (first_changed_line_ < 0) {
    first_changed_line_ = line;
  } else if (line != first_changed_line_) {
    several_lines_changed_ = true;
  }
}

void Curses::Update(std::string_view after) {
  std::string bytes = std::exchange(queued_, {});
  // ncurses sends a change within one line in one write of its own; anything more goes through
  // the pipe, to leave with our bytes in one write.
  output_.Route(!bytes.empty() || !after.empty() || several_lines_changed_);
  first_changed_line_ = -1;
  several_lines_changed_ = false;
  doupdate();
  output_.TakeInto(bytes);
  bytes += after;
  Write(bytes);
}

void Curses::Write(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t count = write(output_fd_, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the tty is gone
    }
  }
}

}  // namespace triliza
