// The failure rows of the built-ins, end to end: the demo program calls one built-in on the
// headless display and ends through the failure report.
#include <gtest/gtest.h>

#include <regex>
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
    const std::regex first_line(std::string("Exception ") + row.kind +
                                " in module builtins_demo at [0-9A-F]{8}\\.");
    EXPECT_TRUE(std::regex_match(lines[1], first_line)) << lines[1];
    EXPECT_EQ(lines[2], row.message);
    EXPECT_EQ(lines[3].rfind("caption: (Inactive ", 0), 0u) << lines[3];
  }
}

TEST(BuiltinsDemo, AResultIsPrintedAsAPrintStatementPrintsIt) {
  const auto run = testing::RunBinary(TRILIZA_BUILTINS_DEMO, {"power", "2", "10"}, "");
  EXPECT_EQ(run.exit_code, 0);
  const auto lines = Lines(run.out);
  ASSERT_GE(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[2], "Power 2 10");
  EXPECT_EQ(lines[3], "1024");
  EXPECT_EQ(run.out.find("message box"), std::string::npos);
}

}  // namespace
}  // namespace triliza
