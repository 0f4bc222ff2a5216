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
// report, the usage text.
TEST(BuiltinsDemo, OutputThatCannotBeWrittenEndsWithThreeAndOneLineOnStandardError) {
  using testing::StandardOutput;
  const std::vector<std::vector<std::string>> commands = {
      {"power", "2", "10"}, {"naturallog", "0"}, {"--help"}};
  for (const auto output :
       {StandardOutput::Full, StandardOutput::Closed, StandardOutput::BrokenPipe}) {
    for (const auto& arguments : commands) {
      SCOPED_TRACE(arguments[0] + " output " + std::to_string(static_cast<int>(output)));
      const auto run = testing::RunBinary(TRILIZA_BUILTINS_DEMO, arguments, "", output);
      EXPECT_EQ(run.exit_code, 3);
      EXPECT_EQ(run.err.rfind("triliza: cannot write to standard output: ", 0), 0u) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
}

}  // namespace
}  // namespace triliza
