#include "game/play_round.h"

#include <initializer_list>

#include "game/board.h"
#include "game/has_won.h"
#include "game/texts.h"
#include "langsupport/loop_continues.h"
#include "langsupport/print_line.h"

namespace triliza {

namespace {

using namespace texts;

// The round's state, empty, zero and false when the round starts.
struct RoundState {
  ShortString Player1Name;
  ShortString Player2Name;
  triliza::Board Board;
  std::int32_t Turn = 0;
  bool Player1Won = false;
  bool Player2Won = false;
  std::int32_t Row = 0;
  std::int32_t Column = 0;
  std::int32_t FillRow = 0;
  std::int32_t FillColumn = 0;
};

// A print statement without its CheckIO, which each caller makes itself so that a failure's
// location names the statement. Not inlined: each statement's line then takes no stack of its
// own in the caller's frame.
[[gnu::noinline]] void Print(Terminal& terminal, std::initializer_list<PrintItem> items) {
  terminal.TermWrite(PrintLine(items).view());
  terminal.TermWriteLn();
}

void DrawBoard(Terminal& terminal, const Board& board) {
  auto print_row = [&](const ShortString& label, std::int32_t row) {
    Print(terminal,
          {StringItem(label), StringItem(board.Cell(row, 1)), CharItem(kBar),
           StringItem(board.Cell(row, 2)), CharItem(kBar), StringItem(board.Cell(row, 3))});
  };
  Print(terminal, {StringItem(kBoardHeader)});
  terminal.CheckIO();
  print_row(kRowLabel1, 1);
  terminal.CheckIO();
  Print(terminal, {StringItem(kBoardSeparator)});
  terminal.CheckIO();
  print_row(kRowLabel2, 2);
  terminal.CheckIO();
  Print(terminal, {StringItem(kBoardSeparator)});
  terminal.CheckIO();
  print_row(kRowLabel3, 3);
  terminal.CheckIO();
  Print(terminal, {StringItem(kBoardSeparator)});
  terminal.CheckIO();
}

// The names phase for one player: the prompt, the name, the introduction with the player's
// symbol, and the 50-hyphen line.
ShortString AskName(Terminal& terminal, const ShortString& prompt, const ShortString& uses_symbol) {
  Print(terminal, {StringItem(prompt)});
  terminal.CheckIO();
  const ShortString name = terminal.TermRead();
  terminal.TermReadLn();
  terminal.CheckIO();
  Print(terminal, {StringItem(kThePlayer), StringItem(name), StringItem(uses_symbol)});
  terminal.CheckIO();
  Print(terminal, {StringItem(kRule)});
  terminal.CheckIO();
  return name;
}

void AnnounceWinner(Terminal& terminal, const ShortString& name) {
  Print(terminal, {StringItem(kRoundOver)});
  terminal.CheckIO();
  Print(terminal, {StringItem(kWinnerIs), StringItem(name)});
  terminal.CheckIO();
}

}  // namespace

void PlayRound(Terminal& terminal) {
  RoundState round;

  terminal.TermSetTitle(kTitle);
  round.Player1Name = AskName(terminal, kAskPlayer1Name, kUsesSymbolO);
  round.Player2Name = AskName(terminal, kAskPlayer2Name, kUsesSymbolX);

  round.Turn = 1;
  round.Player1Won = false;
  round.Player2Won = false;
  CountedLoop(round.FillRow, 1, 3, 1, [&] {
    CountedLoop(round.FillColumn, 1, 3, 1,
                [&] { round.Board.Cell(round.FillRow, round.FillColumn) = kEmptyCell; });
  });

  do {
    // Asked again, without comment, for as long as the chosen cell is taken.
    do {
      const ShortString& mover = round.Turn % 2 != 0 ? round.Player1Name : round.Player2Name;
      Print(terminal, {StringItem(kThePlayer), StringItem(mover), StringItem(kChoosesCell)});
      terminal.CheckIO();
      round.Row = terminal.TermReadInt();
      round.Column = terminal.TermReadInt();
      terminal.TermReadLn();
      terminal.CheckIO();
      Print(terminal, {StringItem(kRule)});
      terminal.CheckIO();
    } while (!(round.Board.Cell(round.Row, round.Column) == kEmptyCell));

    if (round.Turn % 2 != 0) {
      round.Board.Cell(round.Row, round.Column) = kSymbolO;
      round.Player1Won = HasWon(round.Board, kSymbolO);
    } else {
      round.Board.Cell(round.Row, round.Column) = kSymbolX;
      round.Player2Won = HasWon(round.Board, kSymbolX);
    }
    terminal.TermClear();
    DrawBoard(terminal, round.Board);
    ++round.Turn;
  } while (!(round.Player1Won || round.Player2Won || round.Turn == 10));

  // The first player's flag is looked at first.
  if (round.Player1Won) {
    AnnounceWinner(terminal, round.Player1Name);
  } else if (round.Player2Won) {
    AnnounceWinner(terminal, round.Player2Name);
  } else {
    Print(terminal, {StringItem(kDraw)});
    terminal.CheckIO();
  }
  terminal.TermWriteLn();
  terminal.CheckIO();
  terminal.TermWrite(kBanner.view());
  terminal.CheckIO();
}

}  // namespace triliza
