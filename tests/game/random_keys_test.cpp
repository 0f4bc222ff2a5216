// Random key streams through whole rounds: every one must end with a listed exit code and leave
// output in the headless form, whatever the bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/play_round.h"
#include "tests/support/headless_run.h"
#include "text/utf8_decoder.h"

namespace triliza {
namespace {

void GameBlock(Terminal& terminal) {
  PlayRound(terminal);
  terminal.TermReadKey();
  terminal.TermClose();
}

// Code points of a UTF-8 line, or -1 when it is malformed.
long CountCodePoints(const std::string& line) {
  long count = 0;
  bool malformed = false;
  Utf8Decoder decoder;
  auto emit = [&](char32_t c) {
    ++count;
    if (c == Utf8Decoder::kInvalidByte) malformed = true;
  };
  for (char byte : line)
    decoder.Feed(static_cast<std::uint8_t>(byte), emit);
  decoder.Finish(emit);
  return malformed ? -1 : count;
}

// Empty when the run's output and exit code have the headless form, else what is wrong.
std::string CheckForm(const testing::HeadlessRun& run) {
  std::vector<std::string> lines;
  std::istringstream in(run.output);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  if (run.output.empty() || run.output.back() != '\n') return "output not ended by a line end";
  std::size_t at = 0;
  const bool reported = !lines.empty() && lines[0] == "message box: Application Error";
  if (reported) {
    if (lines.size() < 3 || lines[1].rfind("Exception E", 0) != 0 || lines[2].back() != '.') {
      return "malformed report";
    }
    at = 3;
  }
  if ((run.exit_code == 1) != reported) return "a report goes with exit code 1 and only with it";
  if (run.exit_code != 0 && run.exit_code != 1 && run.exit_code != 255) return "exit code";
  if (lines.size() == at + 1 && lines[at] == "no window") return "";
  if (lines.size() != at + 27) return "not 25 screen rows";
  const std::string title = "ΚυματοΠλόκια - Eκτέλεση";
  const std::string& caption = lines[at];
  if (caption != "caption: " + title && caption != "caption: (Inactive " + title + ")") {
    return "caption: " + caption;
  }
  int row = -1;
  int column = -1;
  if (std::sscanf(lines[at + 1].c_str(), "cursor: %d %d", &row, &column) != 2 || row < 0 ||
      row > 24 || column < 0 || column > 79) {
    return "cursor: " + lines[at + 1];
  }
  for (std::size_t i = at + 2; i < lines.size(); ++i) {
    const long width = CountCodePoints(lines[i]);
    if (width < 0 || width > 80) return "row " + lines[i];
    if (!lines[i].empty() && lines[i].back() == ' ') return "trailing space";
  }
  return "";
}

// Streams of several flavours: raw bytes, game-like text that reaches deep into a round, and
// floods.
std::string RandomKeys(std::mt19937& random) {
  auto pick = [&random](std::size_t n) {
    return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
  };
  std::string keys;
  switch (pick(5)) {
    case 0: {  // any bytes at all
      const std::size_t length = pick(400);
      for (std::size_t i = 0; i < length; ++i)
        keys.push_back(static_cast<char>(pick(256)));
      break;
    }
    case 1: {  // names, then moves that are mostly valid
      const char* pieces[] = {"1",    "2",        "3",    " ",  " ",  "\n", "\n",
                              "\r\n", "4",        "0",    "-1", "x",  "$3", "\b",
                              "\x03", "\xCE\x9F", "\xFF", "\t", "12", "+2"};
      keys = "Ann\nBob\n";
      const std::size_t count = pick(120);
      for (std::size_t i = 0; i < count; ++i)
        keys += pieces[pick(std::size(pieces))];
      break;
    }
    case 2: {  // whole rounds: the cells in a random order, some taken ones retried
      std::vector<std::string> cells;
      for (const char* cell : {"1 1", "1 2", "1 3", "2 1", "2 2", "2 3", "3 1", "3 2", "3 3"}) {
        cells.push_back(cell);
      }
      std::shuffle(cells.begin(), cells.end(), random);
      keys = std::string(pick(130), 'n') + "\n\xCE\xA9\n";
      for (const auto& cell : cells) {
        if (pick(4) == 0) keys += cells[0] + "\n";
        keys += cell + (pick(2) == 0 ? "\n" : " 7\r\n");
      }
      if (pick(3) != 0) keys += static_cast<char>(pick(256));
      break;
    }
    case 3: {  // a flood of one byte, or of long lines
      const char byte = "a\n \b\xCE?\r1"[pick(8)];
      keys.assign(pick(20000), byte);
      break;
    }
    default: {  // game text mixed with bytes from the UTF-8 lead and continuation ranges
      const std::size_t length = pick(300);
      for (std::size_t i = 0; i < length; ++i) {
        const std::size_t kind = pick(4);
        keys.push_back(kind == 0   ? static_cast<char>(0x80 + pick(128))
                       : kind == 1 ? "0123456789 \n"[pick(12)]
                                   : static_cast<char>(pick(128)));
      }
    }
  }
  return keys;
}

TEST(RandomKeyStreams, EveryStreamEndsInTheContractForm) {
  std::mt19937 random(20261218);
  int endings[256] = {};
  for (int stream = 0; stream < 10000; ++stream) {
    const std::string keys = RandomKeys(random);
    const auto run = testing::RunHeadless(GameBlock, keys);
    const std::string fault = CheckForm(run);
    ASSERT_EQ(fault, "") << "stream " << stream << " (" << keys.size() << " bytes)\n" << run.output;
    ++endings[run.exit_code & 0xFF];
  }
  // The streams reach every ending, so the check above saw each form.
  EXPECT_GT(endings[0], 0);
  EXPECT_GT(endings[1], 0);
  EXPECT_GT(endings[255], 0);
}

}  // namespace
}  // namespace triliza
