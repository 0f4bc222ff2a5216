// A whole round, driven in-process from any key stream through the headless display. Besides the
// display checks: after the k-th accepted move the board drawn at the top holds k - k/2 cells "Ο"
// and k/2 cells "Χ", one cell more than the board before; play stops at the first completed line,
// so at most one player ever wins; each prompt names the player whose turn it is, the same name
// every time; the round's end matches its board and a winner line names the mover; and the run
// ends with 0, 1 or 255, with a failure report exactly when it ends with 1.
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "frame/program.h"
#include "frame/program_stop.h"
#include "fuzz/support/check.h"
#include "fuzz/support/observing_display.h"
#include "game/play_round.h"
#include "game/texts.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/key_source.h"
#include "text/cp1253.h"

using namespace triliza;
using namespace triliza::fuzz;

namespace {

using Cells = std::array<std::uint8_t, 9>;  // row by row

constexpr std::uint8_t kEmpty = '-';
const std::uint8_t kO = static_cast<std::uint8_t>(texts::kSymbolO.view()[0]);
const std::uint8_t kX = static_cast<std::uint8_t>(texts::kSymbolX.view()[0]);

bool HasLine(const Cells& cells, std::uint8_t symbol) {
  static constexpr int kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                       {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
  for (const auto& line : kLines) {
    bool full = true;
    for (int cell : line)
      full = full && cells[static_cast<std::size_t>(cell)] == symbol;
    if (full) return true;
  }
  return false;
}

std::string Padded(std::string_view text) {
  std::string row(text);
  row.resize(kScreenColumns, ' ');
  return row;
}

// Reads each board that the round draws after a clear and checks it against the one before.
class RoundWatcher final : public Display {
 public:
  explicit RoundWatcher(ObservingDisplay& inner) : inner_(inner) {}

  void Create(std::string_view caption) override { inner_.Create(caption); }
  void SetCaption(std::string_view caption, bool active) override {
    inner_.SetCaption(caption, active);
  }
  void DrawRow(int row, const ScreenRow& cells) override { inner_.DrawRow(row, cells); }
  void FinishDraw(CellPos cursor, CellPos view_origin) override {
    inner_.FinishDraw(cursor, view_origin);
    // The window's first drawing is blank too; every later blank screen is a clear.
    if (!first_draw_done_) {
      first_draw_done_ = true;
      return;
    }
    if (cursor == CellPos{} && ScreenBlank()) {
      Require(!board_pending_, "a board is drawn after every clear");
      board_pending_ = true;
    }
  }
  void ShowCaret(bool visible) override {
    if (visible) ReadBoard();
    inner_.ShowCaret(visible);
  }
  void Beep() override { inner_.Beep(); }
  void ShowMessageBox(std::string_view title, std::string_view text) override {
    inner_.ShowMessageBox(title, text);
  }
  void Destroy() override {
    ReadBoard();
    inner_.Destroy();
  }
  std::optional<WindowEvent> NextEvent(bool wait) override { return inner_.NextEvent(wait); }
  ViewSize VisibleSize() const override { return inner_.VisibleSize(); }

  // A board drawn since the last look is read now.
  void ReadBoard() {
    if (!board_pending_) return;
    board_pending_ = false;
    Require(inner_.row_text(0) == Padded("   1   2   3 "), "the board's header");
    Cells cells{};
    for (int row = 0; row < 3; ++row) {
      const std::string_view line = inner_.row_text(1 + 2 * row);
      const std::string label = std::to_string(row + 1) + "| ";
      Require(line.substr(0, 3) == label, "a board row starts with its label");
      for (int column = 0; column < 3; ++column) {
        const auto cell = static_cast<std::uint8_t>(line[static_cast<std::size_t>(3 + 4 * column)]);
        Require(cell == kEmpty || cell == kO || cell == kX, "a cell is '-', 'Ο' or 'Χ'");
        cells[static_cast<std::size_t>(3 * row + column)] = cell;
      }
      std::string expected = label;
      for (int column = 0; column < 3; ++column) {
        expected += static_cast<char>(cells[static_cast<std::size_t>(3 * row + column)]);
        expected += column < 2 ? " | " : " ";
      }
      Require(line == Padded(expected), "a board row's layout");
      Require(inner_.row_text(2 + 2 * row) == Padded("---------- "), "a board separator");
    }
    Require(!HasLine(board_, kO) && !HasLine(board_, kX), "play stops at the first line");
    ++moves_;
    Require(moves_ <= 9, "at most nine moves");
    int changed = 0;
    int o_cells = 0;
    int x_cells = 0;
    const std::uint8_t mover = moves_ % 2 == 1 ? kO : kX;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] != board_[i]) {
        ++changed;
        Require(board_[i] == kEmpty && cells[i] == mover, "a free cell takes the mover's symbol");
      }
      o_cells += cells[i] == kO;
      x_cells += cells[i] == kX;
    }
    Require(changed == 1, "one cell changes per accepted move");
    Require(o_cells == moves_ - moves_ / 2 && x_cells == moves_ / 2,
            "k - k/2 cells 'Ο' and k/2 cells 'Χ' after k moves");
    Require(!HasLine(cells, mover == kO ? kX : kO), "only the mover can complete a line");
    board_ = cells;
    ReadBelowBoard();
  }

  // What follows a board at the first key wait after it: the next mover's prompt, or the result.
  // Names are taken from the prompts and must stay the same for each player.
  void ReadBelowBoard() {
    std::string below;
    for (int row = 7; row < kScreenRows; ++row)
      below += inner_.row_text(row);
    const std::string prompt_start = std::string(texts::kThePlayer.view()) + " ";
    const std::string prompt_end = " " + std::string(texts::kChoosesCell.view()) + " ";
    const std::string round_over = Padded(std::string(texts::kRoundOver.view()) + " ");
    const bool first_player_moved = moves_ % 2 == 1;
    if (below.starts_with(prompt_start)) {
      Require(!won() && moves_ < 9, "a prompt follows only while play goes on");
      // Only blanks follow the prompt, so its last end marker is the real one.
      const std::size_t end = below.rfind(prompt_end);
      Require(end != std::string::npos && end >= prompt_start.size(), "a prompt's layout");
      KnowName(first_player_moved ? 1 : 0,
               below.substr(prompt_start.size(), end - prompt_start.size()));
    } else if (below.starts_with(round_over)) {
      Require(won(), "the end of the round is announced after a win");
      const std::string winner_is = std::string(texts::kWinnerIs.view()) + " ";
      const std::string rest = below.substr(round_over.size());
      Require(rest.starts_with(winner_is), "the winner line follows");
      const std::string& name = names_[first_player_moved ? 0 : 1];
      if (!name.empty()) {
        Require(rest.substr(winner_is.size()).starts_with(name + " "), "the winner is the mover");
      }
    } else {
      Require(!won() && moves_ == 9, "a draw is announced only after nine moves");
      Require(below.starts_with(Padded(std::string(texts::kDraw.view()) + " ")), "a draw's line");
    }
  }

  void KnowName(int player, const std::string& name) {
    auto& known = names_[static_cast<std::size_t>(player)];
    // An empty entry stands for a name not yet seen; an empty name is seen again as empty.
    if (!known.empty()) Require(known == name, "a player's name stays the same");
    known = name;
  }

  int moves() const { return moves_; }
  bool won() const { return HasLine(board_, kO) || HasLine(board_, kX); }

 private:
  bool ScreenBlank() const {
    for (const auto& row : inner_.rows()) {
      for (std::uint8_t cell : row) {
        if (cell != ' ') return false;
      }
    }
    return true;
  }

  ObservingDisplay& inner_;
  bool first_draw_done_ = false;
  bool board_pending_ = false;
  int moves_ = 0;
  std::array<std::string, 2> names_;
  Cells board_ = {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
};

bool ScreenHolds(const ObservingDisplay& display, std::string_view row_text) {
  for (int row = 0; row < kScreenRows; ++row) {
    if (display.row_text(row) == Padded(row_text)) return true;
  }
  return false;
}

// The headless display's report ends with the cursor and the 25 rows as last drawn, trailing
// spaces removed.
void CheckHeadlessOutput(const std::string& output, const ObservingDisplay& display) {
  std::string expected = "cursor: " + std::to_string(display.cursor().row) + " " +
                         std::to_string(display.cursor().column) + "\n";
  for (int row = 0; row < kScreenRows; ++row) {
    const std::string_view cells = display.row_text(row);
    const std::size_t last = cells.find_last_not_of(' ');
    expected += Cp1253ToUtf8(last == std::string_view::npos ? "" : cells.substr(0, last + 1));
    expected += '\n';
  }
  Require(output.ends_with(expected), "the headless display writes the cursor and rows last drawn");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StringKeySource keys(std::string(reinterpret_cast<const char*>(data), size));
  StringTextSink out;
  HeadlessDisplay headless(keys, out);
  ObservingDisplay observer(headless);
  RoundWatcher watcher(observer);
  const int exit_code = RunProgram(watcher, [](Terminal& terminal) {
    PlayRound(terminal);
    terminal.TermReadKey();
    terminal.TermClose();
  });
  watcher.ReadBoard();
  headless.WriteWindow();

  Require(exit_code == kExitNormal || exit_code == kExitFailure || exit_code == kExitBreak,
          "the run ends with 0, 1 or 255");
  Require(observer.message_boxes() == (exit_code == kExitFailure ? 1 : 0),
          "one failure report exactly when the run ends with 1");
  if (exit_code == kExitFailure) {
    Require(observer.message_box_title() == "Application Error", "the report's title");
    const std::string& text = observer.message_box_text();
    Require(text.starts_with("Exception EInOutError") || text.starts_with("Exception ERangeError"),
            "a round fails only on input");
    Require(
        text.ends_with("\r\nInvalid numeric input.") || text.ends_with("\r\nRange check error."),
        "the report's second line");
    Require(!watcher.won() && watcher.moves() < 9, "a finished round does not fail");
  }
  if (exit_code == kExitNormal) {
    Require(watcher.won() || watcher.moves() == 9, "a round ends on a line or after nine moves");
    if (watcher.won()) {
      Require(ScreenHolds(observer, std::string(texts::kRoundOver.view()) + " "),
              "a win is announced");
    } else {
      Require(ScreenHolds(observer, std::string(texts::kDraw.view()) + " "), "a draw is announced");
    }
    Require(observer.row_text(observer.cursor().row).substr(0, 79) == texts::kBanner.view(),
            "the banner ends the round");
  }
  if (observer.created()) {
    CheckHeadlessOutput(out.text(), observer);
    // A failure leaves the window inactive; the normal end closes it under the round's title.
    const std::string title = Cp1253ToUtf8(texts::kTitle);
    if (exit_code == kExitFailure) {
      Require(out.text().find("\ncaption: (Inactive " + title + ")\n") != std::string::npos,
              "a failure leaves the window inactive");
    }
    if (exit_code == kExitNormal) {
      Require(out.text().starts_with("caption: " + title + "\n"), "the round's caption");
    }
  }
  return 0;
}
