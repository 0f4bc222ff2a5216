// The failure rows of the built-ins, end to end: the demo program calls one built-in on the
// headless display and ends through the failure report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_binary.h"

namespace triliza {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// "Exception <kind> in module builtins_demo at " and an offset of 8 capital hexadecimal digits.
bool IsFirstReportLine(const std::string& line, const std::string& kind) {
  const std::string start = "Exception " + kind + " in module builtins_demo at ";
  if (line.size() != start.size() + 9 || line.rfind(start, 0) != 0 || line.back() != '.') {
    return false;
  }
  const std::string offset = line.substr(start.size(), 8);
  return offset.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

struct FailingRow {
  std::vector<std::string> arguments;
  const char* kind;
  const char* message;
};

TEST(BuiltinsDemo, EachFailingRowShowsItsReportAndExitsWithOne) {
  const FailingRow rows[] = {
      {{"naturallog", "0"}, "EZeroDivide", "Floating point division by zero."},
      {{"naturallog", "-1"}, "EInvalidOp", "Invalid floating point operation."},
      {{"power", "2", "3000000000"}, "EInvalidOp", "Invalid floating point operation."},
      {{"power", "0", "-1"}, "EZeroDivide", "Floating point division by zero."},
      {{"power", "0", "0.5"}, "EZeroDivide", "Floating point division by zero."},
      {{"power", "-8", "0.5"}, "EInvalidOp", "Invalid floating point operation."},
      {{"power", "10", "5000"}, "EOverflow", "Floating point overflow."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments[0] + " " + row.arguments[1]);
    const auto run = testing::RunBinary(TRILIZA_BUILTINS_DEMO, row.arguments, "");
    EXPECT_EQ(run.exit_code, 1);
    const auto lines = Lines(run.out);
    ASSERT_GE(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0], "message box: Application Error");
    EXPECT_TRUE(IsFirstReportLine(lines[1], row.kind)) << lines[1];
    EXPECT_EQ(lines[2], row.message);
    EXPECT_EQ(lines[3].rfind("caption: (Inactive ", 0), 0u) << lines[3];
  }
}

// The demo sets no title, so its window shows the default one: the program file's path.
TEST(BuiltinsDemo, AResultIsPrintedAsAPrintStatementPrintsIt) {
  const auto run = testing::RunBinary(TRILIZA_BUILTINS_DEMO, {"power", "2", "10"}, "");
  EXPECT_EQ(run.exit_code, 0);
  const auto lines = Lines(run.out);
  ASSERT_GE(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[0], "caption: " + std::filesystem::canonical(TRILIZA_BUILTINS_DEMO).string());
  EXPECT_EQ(lines[2], "Power 2 10");
  EXPECT_EQ(lines[3], "1024");
  EXPECT_EQ(run.out.find("message box"), std::string::npos);
}

// Standard output that cannot be written (full, closed, a reader gone) is said in one line on
// standard error with exit code 3, whatever the run would have ended with: a result, a failure
// report, the usage text, an answer of --bits, on its own or one for each line of standard input.
TEST(BuiltinsDemo, OutputThatCannotBeWrittenEndsWithThreeAndOneLineOnStandardError) {
  using testing::StandardOutput;
  struct Command {
    std::vector<std::string> arguments;
    std::string input;
  };
  const Command commands[] = {
      {{"power", "2", "10"}, ""},
      {{"naturallog", "0"}, ""},
      {{"--help"}, ""},
      {{"--bits", "power", "2", "10"}, ""},
      {{"--bits", "naturallog", "0"}, ""},
      {{"--bits", "-"}, "power 2 10\ntangent 1\n"},
  };
  for (const auto output :
       {StandardOutput::Full, StandardOutput::Closed, StandardOutput::BrokenPipe}) {
    for (const auto& command : commands) {
      const auto& arguments = command.arguments;
      SCOPED_TRACE(arguments[0] + " " + arguments.back() + " output " +
                   std::to_string(static_cast<int>(output)));
      const auto run = testing::RunBinary(TRILIZA_BUILTINS_DEMO, arguments, command.input, output);
      EXPECT_EQ(run.exit_code, 3);
      EXPECT_EQ(run.err.rfind("triliza: cannot write to standard output: ", 0), 0u) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
}

// --bits: one line on standard output, the result's ten bytes or the failure's class.
struct BitsRow {
  std::vector<std::string> arguments;
  const char* out;
  int exit_code;
};

TEST(BuiltinsDemoBits, OneCallPrintsItsLineAndExitCode) {
  const BitsRow rows[] = {
      {{"power", "2", "10"}, "0x40098000000000000000\n", 0},
      {{"power", "0x40008000000000000000", "-0.5"}, "0x3FFEB504F333F9DE6484\n", 0},
      {{"tangent", "0x80000000000000000000"}, "0x80000000000000000000\n", 0},
      {{"naturallog", "0x00000000000000000001"}, "0xC00CB21B38B6AA03736C\n", 0},
      {{"naturallog", "0"}, "EZeroDivide\n", 1},
      {{"naturallog", "-1"}, "EInvalidOp\n", 1},
      {{"power", "2", "3000000000"}, "EInvalidOp\n", 1},
      {{"power", "10", "5000"}, "EOverflow\n", 1},
  };
  for (const auto& row : rows) {
    std::vector<std::string> arguments = {"--bits"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    SCOPED_TRACE(arguments[1] + " " + arguments[2]);
    const auto run = testing::RunBinary(TRILIZA_BUILTINS_DEMO, arguments, "");
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.exit_code, row.exit_code);
    EXPECT_EQ(run.err, "");
  }
}

TEST(BuiltinsDemoBits, ABadCommandLineIsAUsageErrorInOneLine) {
  const std::vector<std::vector<std::string>> commands = {
      {"--bits"},
      {"--bits", "power", "2"},
      {"--bits", "tangent", "1", "2"},
      {"--bits", "sine", "1"},
      {"--bits", "fileexists", "notes.txt"},
      {"--bits", "tangent", "0x3FFF800000000000000"},
      {"--bits", "-", "tangent"},
  };
  for (const auto& arguments : commands) {
    SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "--bits alone");
    const auto run = testing::RunBinary(TRILIZA_BUILTINS_DEMO, arguments, "");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("builtins_demo: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// Read from standard input, each call is answered as it is on its own: the calls after a
// failure included, whose fault must leave nothing behind for the next.
TEST(BuiltinsDemoBits, EachLineOfStandardInputIsAnsweredAsOnItsOwn) {
  const std::vector<std::string> calls = {"power 2 10",
                                          "naturallog 0",
                                          "tangent 1e4000",
                                          "power -8 0.5",
                                          "power 10 5000",
                                          "power 1.5 -2",
                                          "naturallog 0x00000000000000000001"};
  std::string input, expected;
  for (const auto& call : calls) {
    input += call + "\n";
    std::vector<std::string> arguments = {"--bits"};
    std::istringstream words(call);
    for (std::string word; words >> word;)
      arguments.push_back(word);
    expected += testing::RunBinary(TRILIZA_BUILTINS_DEMO, arguments, "").out;
  }
  const auto run = testing::RunBinary(TRILIZA_BUILTINS_DEMO, {"--bits", "-"}, input);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Lines(run.out).size(), calls.size());

  // A last line without its line end is a call all the same; no lines, no answers.
  const auto unended = testing::RunBinary(TRILIZA_BUILTINS_DEMO, {"--bits", "-"}, "tangent 0");
  EXPECT_EQ(unended.out, "0x00000000000000000000\n");
  EXPECT_EQ(unended.exit_code, 0);
  const auto empty = testing::RunBinary(TRILIZA_BUILTINS_DEMO, {"--bits", "-"}, "");
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.exit_code, 0);
}

// A bad line ends the run: the lines before it are answered, and the usage error names it.
TEST(BuiltinsDemoBits, ABadLineEndsTheRunWithAUsageErrorNamingIt) {
  for (const std::string bad : {"tangent", "", "power 2 0x1p3", "sine 1"}) {
    SCOPED_TRACE("bad line '" + bad + "'");
    const auto run = testing::RunBinary(TRILIZA_BUILTINS_DEMO, {"--bits", "-"},
                                        "power 2 10\nnaturallog 0\n" + bad + "\ntangent 0\n");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "0x40098000000000000000\nEZeroDivide\n");
    EXPECT_EQ(run.err.rfind("builtins_demo: line 3: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
}  // namespace triliza
