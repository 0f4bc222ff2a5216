// Whole rounds through the headless display, compared with the window they must leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/program.h"
#include "game/play_round.h"
#include "tests/support/headless_run.h"
#include "tests/support/script_display.h"

namespace triliza {
namespace {

using testing::RunHeadless;

const std::string kCaption = "ΚυματοΠλόκια - Eκτέλεση";
const std::string kInactive = "(Inactive ΚυματοΠλόκια - Eκτέλεση)";
const std::string kRule(50, '-');
const std::string kBanner =
    "_________________________________________________________[ΟΛΟΚΛΗΡΩΣΗ ΕΚΤΕΛΕΣΗΣ]";

void GameBlock(Terminal& terminal) {
  // A script needs one key more than the round itself: TermReadKey takes it, and only then does
  // TermClose end the run with 0.
  PlayRound(terminal);
  terminal.TermReadKey();
  terminal.TermClose();
}

std::string Prompt(const std::string& name) {
  return "Ο ΠΑΙΚΤΗΣ " + name + " ΕΠΙΛΕΓΕΙ ΘΕΣΗ,ΠΡΩΤΑ Η ΤΙΜΗ ΤΗΣ ΓΡΑΜΜΗΣ ΜΕΤΑ ΤΗΣ ΣΤΗΛΗΣ";
}

// The window part of the headless output: caption, cursor, then 25 rows.
std::string Window(const std::string& caption, int row, int column, std::vector<std::string> rows) {
  // Rows not given become empty, so a test lists the screen only down to its last text.
  rows.resize(25);
  std::string text = "caption: " + caption + "\ncursor: " + std::to_string(row) + ' ' +
                     std::to_string(column) + '\n';
  for (const auto& line : rows)
    text += line + '\n';
  return text;
}

std::vector<std::string> Board(const std::string& row1, const std::string& row2,
                               const std::string& row3) {
  // Seven rows, so whatever follows the board starts at screen row 7.
  return {"   1   2   3", "1| " + row1, "----------", "2| " + row2,
          "----------",   "3| " + row3, "----------"};
}

// The left operand is copied and then extended, which leaves the shared kNames unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The two winner lines, the empty line and the banner.
std::vector<std::string> WinnerEnding(const std::string& name) {
  return {" Ο ΓΥΡΟΣ ΟΛΟΚΛΗΡΩΘΗΚΕ!!!!!", "ΝΙΚΗΤΗΣ ΤΟΥ ΓΥΡΟΥ ΕΙΝΑΙ Ο/Η : " + name, "", kBanner};
}

// Everything the names phase leaves on the screen for Ann and Bob.
const std::vector<std::string> kNames = {
    "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ",         "Ann",
    "Ο ΠΑΙΚΤΗΣ Ann ΘΑ ΧΡΗΣΙΜΟΠΟΙΕΙ ΤΟ ΣΥΜΒΟΛΟ \"Ο\"", kRule,
    "ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 2ου ΠΑΙΚΤΗ",         "Bob",
    "Ο ΠΑΙΚΤΗΣ Bob ΘΑ ΧΡΗΣΙΜΟΠΟΙΕΙ ΤΟ ΣΥΜΒΟΛΟ \"Χ\"", kRule,
};

// Ann fills row 1 with her third move while Bob has two cells of row 2. The "q" answers the final
// key wait. The board takes rows 0 to 6 and the ending rows 7 to 10, so the cursor stays on the
// banner in row 10.
TEST(Round, FirstPlayerWinsOnTheFifthMove) {
  const auto run = RunHeadless(GameBlock, "Ann\nBob\n1 1\n2 1\n1 2\n2 2\n1 3\nq");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, Window(kCaption, 10, 79,
                               Board("Ο | Ο | Ο", "Χ | Χ | -", "- | - | -") + WinnerEnding("Ann")));
}

// A draw has one result line where a win has two, so the banner and the cursor are in row 9. The
// last line end is the final key.
TEST(Round, NineMovesWithoutALineIsADraw) {
  const auto run =
      RunHeadless(GameBlock, "Ann\nBob\n1 1\n1 2\n1 3\n2 2\n2 1\n2 3\n3 2\n3 1\n3 3\n\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, Window(kCaption, 9, 79,
                               Board("Ο | Χ | Ο", "Ο | Χ | Χ", "Χ | Ο | Ο") +
                                   std::vector<std::string>{"ΙΣΟΠΑΛΙΑ", "", kBanner}));
}

// Ann's fifth move, 3 3, fills the board and completes column 3 at once. The win has to take
// precedence over the full board, or this would be reported as a draw.
TEST(Round, TheNinthMoveCanWin) {
  const auto run =
      RunHeadless(GameBlock, "Ann\nBob\n1 1\n1 2\n1 3\n2 2\n2 3\n2 1\n3 2\n3 1\n3 3\n\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, Window(kCaption, 10, 79,
                               Board("Ο | Χ | Ο", "Χ | Χ | Ο", "Χ | Ο | Ο") + WinnerEnding("Ann")));
}

// Bob takes 2 1, 2 2 and 2 3. The "x" after "3 3" shows that the rest of a line is dropped unread
// once both numbers are in: read as a number, it would end the run with the I/O report.
TEST(Round, SecondPlayerWinsOnTheSixthMove) {
  // Rows and columns on two lines, and a third item on the line, are taken as well.
  const auto run = RunHeadless(GameBlock, "Ann\nBob\n1\n1\n2 1 9\n3 3 x\n2 2\n1 2\n2 3\n\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, Window(kCaption, 10, 79,
                               Board("Ο | Ο | -", "Χ | Χ | Χ", "- | - | Ο") + WinnerEnding("Bob")));
}

TEST(Round, ATakenCellIsAskedForAgainWithoutComment) {
  // The keys end while the same player is asked again: the window is closed while running.
  const auto run = RunHeadless(GameBlock, "Ann\nBob\n2 2\n2 2\n");
  EXPECT_EQ(run.exit_code, 255);
  // The refused move does not redraw the board: prompt, typed line and rule stay in rows 7 to 9,
  // the repeated prompt is in row 10, and the cursor waits in row 11.
  EXPECT_EQ(run.output,
            Window(kCaption, 11, 0,
                   Board("- | - | -", "- | Ο | -", "- | - | -") +
                       std::vector<std::string>{Prompt("Bob"), "2 2", kRule, Prompt("Bob")}));
}

TEST(Round, NamesPhaseAndTheFirstPrompt) {
  const auto run = RunHeadless(GameBlock, "Ann\nBob\n");
  EXPECT_EQ(run.exit_code, 255);
  // No board is drawn before the first move, so the eight name rows are still there, with the
  // prompt in row 8.
  EXPECT_EQ(run.output, Window(kCaption, 9, 0, kNames + std::vector<std::string>{Prompt("Ann")}));
}

// Both ends of the 32-bit range are tried: 2147483648 does not fit, and -2147483648 is refused
// too, although a signed 32-bit integer could hold it.
TEST(Round, InputThatIsNotAWholeNumberEndsWithTheIoReport) {
  for (const char* move : {"x 1", "1 x", "1a 1", "- 1", "2147483648 1", "-2147483648 1", "1,2"}) {
    const auto run = RunHeadless(GameBlock, std::string("Ann\nBob\n") + move + "\n");
    EXPECT_EQ(run.exit_code, 1) << move;
    const std::string report_end = ".\nInvalid numeric input.\n";
    const std::size_t window = run.output.find("caption: ");
    ASSERT_NE(window, std::string::npos);
    EXPECT_EQ(
        run.output.rfind("message box: Application Error\nException EInOutError in module ", 0), 0u)
        << move;
    // The report must end exactly where the window part begins. What stands between the module
    // name and the final period is not compared.
    EXPECT_EQ(run.output.substr(window - report_end.size(), report_end.size()), report_end);
    // The typed line stays, and no 50-hyphen line follows it.
    EXPECT_EQ(run.output.substr(window),
              Window(kInactive, 10, 0, kNames + std::vector<std::string>{Prompt("Ann"), move}))
        << move;
  }
}

// These all read as numbers, "$4" being Pascal's hexadecimal form, so the failure comes from
// indexing the board and not from the input. By then the rule has been written, unlike after the
// I/O report.
TEST(Round, ACellOutsideTheBoardEndsWithTheRangeReportAfterTheRule) {
  for (const char* move : {"4 1", "0 1", "-1 1", "1 4", "1 0", "$4 1", "12\n1"}) {
    const auto run = RunHeadless(GameBlock, std::string("Ann\nBob\n") + move + "\n");
    EXPECT_EQ(run.exit_code, 1) << move;
    EXPECT_EQ(
        run.output.rfind("message box: Application Error\nException ERangeError in module ", 0), 0u)
        << move;
    EXPECT_NE(run.output.find(".\nRange check error.\ncaption: (Inactive "), std::string::npos);
    EXPECT_NE(run.output.find(kRule + "\n\n"), std::string::npos)
        << move;  // the rule, then the cursor row
  }
}

// Ctrl-C gives the same exit code as running out of keys, but leaves the window inactive. The
// output has to start with the caption, which rules out a message box before it.
TEST(Round, CtrlCAtAMovePromptStopsWithoutAReport) {
  const auto run = RunHeadless(GameBlock, "Ann\nBob\n1\x03");
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.output.rfind("caption: " + kInactive + "\n", 0), 0u);
}

// The same finished round meets three things at the key wait: a key, the end of the input, and
// Ctrl-C. Only the key lets the block finish with 0.
TEST(Round, TheFinalKeyWait) {
  const std::string round = "Ann\nBob\n1 1\n2 1\n1 2\n2 2\n1 3\n";
  EXPECT_EQ(RunHeadless(GameBlock, round + "x").exit_code, 0);
  EXPECT_EQ(RunHeadless(GameBlock, round).exit_code, 255);  // closing the window there is no 0
  const auto stopped = RunHeadless(GameBlock, round + "\x03");
  EXPECT_EQ(stopped.exit_code, 255);
  EXPECT_EQ(stopped.output.rfind("caption: " + kInactive + "\n", 0), 0u);
}

TEST(Round, EmptyNamesKeepTheirSeparatingSpace) {
  const auto names = RunHeadless(GameBlock, "\n\n");
  EXPECT_NE(names.output.find("\n\nΟ ΠΑΙΚΤΗΣ  ΘΑ ΧΡΗΣΙΜΟΠΟΙΕΙ ΤΟ ΣΥΜΒΟΛΟ \"Χ\"\n"),
            std::string::npos);
  const auto round = RunHeadless(GameBlock, "\n\n1 1\n2 1\n1 2\n2 2\n1 3\nq");
  EXPECT_EQ(round.exit_code, 0);
  // Rows are written without trailing spaces, so with an empty name the line ends at its colon.
  EXPECT_NE(round.output.find("\nΝΙΚΗΤΗΣ ΤΟΥ ΓΥΡΟΥ ΕΙΝΑΙ Ο/Η :\n"), std::string::npos);
}

TEST(Round, TheSameNameTwiceAndTheLongestName) {
  const std::string longest(126, 'n');
  testing::ScriptDisplay display;
  display.Type(longest + "zz\r" + longest + "\r");  // a typed line keeps 126 characters
  // The script ends at the first move prompt, hence 255.
  EXPECT_EQ(RunProgram(display, GameBlock), 255);
  std::string screen;
  for (int row = 0; row < 25; ++row)
    screen += display.Row(row);
  // Lines wrap at column 80, so the screen read as one text holds each line whole.
  const std::string name_item = " " + longest + " ";
  // Row gives the screen's own Windows-1253 bytes, not UTF-8. Both searched texts start alike, and
  // the letters after the name tell the introduction from the move prompt.
  const std::string intro1 = "\xCF \xD0\xC1\xC9\xCA\xD4\xC7\xD3" + name_item + "\xC8\xC1 ";
  const std::string prompt = "\xCF \xD0\xC1\xC9\xCA\xD4\xC7\xD3" + name_item + "\xC5\xD0";
  // The first question takes row 0 and the 126-character name rows 1 and 2, so the introduction
  // starts in row 3. It is 167 characters long and fills rows 3 to 5; the rule is in row 6 and the
  // second player's seven rows follow, which gives 10 for the next introduction and 14 for the
  // prompt.
  EXPECT_EQ(screen.find(intro1), 3u * 80);
  EXPECT_EQ(screen.find(intro1, 4 * 80), 10u * 80);  // the second player's introduction
  EXPECT_EQ(screen.find(prompt), 14u * 80);
  EXPECT_EQ(screen.find("zz"), std::string::npos);
}

}  // namespace
}  // namespace triliza
