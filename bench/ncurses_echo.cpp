// The floor for a typed key under ncurses: the least any program pays that lets ncurses keep the
// tty's picture. It shows a title bar and a prompt, then reads each key itself and echoes it
// through ncurses: a typed character put at the cursor, Backspace as a blank put one cell back,
// then one refresh. Ends at Ctrl-D or the end of input.
#define NCURSES_NOMACROS
#include <curses.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>

namespace {

constexpr char kBackspace = 127;
constexpr char kCtrlD = 4;
constexpr int kPromptRow = 22;
constexpr int kPromptEnd = 7;

void Put(int row, int column, wchar_t character, attr_t attributes) {
  const std::array<wchar_t, 2> text = {character, L'\0'};
  cchar_t cell{};
  setcchar(&cell, text.data(), attributes, 0, nullptr);
  mvadd_wch(row, column, &cell);
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  if (newterm(nullptr, stdout, stdin) == nullptr) return 1;
  raw();
  noecho();
  nonl();
  typeahead(-1);
  for (int column = 0; column < COLS; ++column)
    Put(0, column, L' ', A_REVERSE);
  mvaddstr(2, 2, "1 | 2 | 3");
  mvaddstr(kPromptRow, 0, "ready: ");
  refresh();
  std::array<char, 256> bytes{};
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
    if (count <= 0 || bytes[0] == kCtrlD) break;
    const int row = getcury(stdscr);
    const int column = getcurx(stdscr);
    if (bytes[0] == kBackspace) {
      if (column > kPromptEnd) {
        Put(row, column - 1, L' ', A_NORMAL);
        move(row, column - 1);
      }
    } else {
      Put(row, column, static_cast<wchar_t>(static_cast<unsigned char>(bytes[0])), A_NORMAL);
    }
    refresh();
  }
  endwin();
  return 0;
}
