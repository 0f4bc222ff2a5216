// The program as a user starts it: its command line, its headless run, its report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "tests/cli/run_binary.h"

namespace triliza {
namespace {

using testing::RunBinary;

const std::string kBinary = TRILIZA_BINARY;
const std::string kWin = "Ann\nBob\n1 1\n2 1\n1 2\n2 2\n1 3\nq";

TEST(CommandLine, HelpAndVersion) {
  const auto help = RunBinary(kBinary, {"--help"}, "");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: triliza", 0), 0u);
  const auto version = RunBinary(kBinary, {"--version"}, "");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("triliza ", 0), 0u);
  EXPECT_EQ(version.out.find_first_not_of("0123456789.", 8), version.out.size() - 1);
}

TEST(CommandLine, AnythingElseIsOneLineOnStandardErrorAndExitCode2) {
  for (const char* argument : {"--bogus", "--display=", "--display=x11", "play", "-h"}) {
    const auto run = RunBinary(kBinary, {argument}, kWin);
    EXPECT_EQ(run.exit_code, 2) << argument;
    EXPECT_EQ(run.out, "") << argument;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << argument;
  }
}

TEST(CommandLine, WithoutATerminalTheRoundRunsHeadless) {
  for (const auto& arguments : {std::vector<std::string>{}, {"--display=headless"}}) {
    const auto run = RunBinary(kBinary, arguments, kWin);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.rfind("caption: ΚυματοΠλόκια - Eκτέλεση\ncursor: 10 79\n", 0), 0u);
    EXPECT_NE(run.out.find("\nΝΙΚΗΤΗΣ ΤΟΥ ΓΥΡΟΥ ΕΙΝΑΙ Ο/Η : Ann\n"), std::string::npos);
    EXPECT_EQ(run.err, "");
  }
}

// A desktop that is named but cannot be reached: keys piped in still mean headless, and the window
// asked for is refused before anything runs.
TEST(CommandLine, TheWindowNeedsADesktopAndNoPipedKeys) {
  const char* user_display = std::getenv("DISPLAY");
  const std::string saved = user_display != nullptr ? user_display : "";
  ::setenv("DISPLAY", ":no-such-display", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  const auto piped = RunBinary(kBinary, {}, kWin);
  EXPECT_EQ(piped.exit_code, 0);
  EXPECT_NE(piped.out.find("\nΝΙΚΗΤΗΣ ΤΟΥ ΓΥΡΟΥ ΕΙΝΑΙ Ο/Η : Ann\n"), std::string::npos);
  EXPECT_EQ(piped.err, "");
  const auto window = RunBinary(kBinary, {"--display=window"}, kWin);
  EXPECT_EQ(window.exit_code, 2);
  EXPECT_EQ(window.out, "");
#ifdef TRILIZA_DESKTOP_MODULE
  EXPECT_EQ(window.err, "triliza: cannot show the window on the desktop: no graphical display can "
                        "be reached\n");
#else
  // A build without the desktop window's module (a cross build) names the module it lacks.
  EXPECT_EQ(window.err.rfind("triliza: cannot show the window on the desktop: ", 0), 0u)
      << window.err;
  EXPECT_NE(window.err.find("triliza-desktop.so"), std::string::npos) << window.err;
  EXPECT_EQ(std::count(window.err.begin(), window.err.end(), '\n'), 1) << window.err;
#endif
  if (user_display != nullptr) {
    ::setenv("DISPLAY", saved.c_str(), 1);
  } else {
    ::unsetenv("DISPLAY");
  }
}

// A program with its text-terminal module neither beside it nor installed refuses the terminal in
// one line, before anything runs.
TEST(CommandLine, TheTextTerminalNeedsItsModule) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("triliza-alone-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "bin");
  const auto alone = folder / "bin" / "triliza";
  std::filesystem::copy_file(kBinary, alone);
  const auto run = RunBinary(alone.string(), {"--display=tty"}, kWin);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("triliza: cannot show the window here: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("triliza-tty.so"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(FailureReport, NamesTheProgramFileAndAnOffsetInsideIt) {
  const auto run = RunBinary(kBinary, {}, "Ann\nBob\n1 x\n");
  EXPECT_EQ(run.exit_code, 1);
  const std::string head =
      "message box: Application Error\nException EInOutError in module triliza at ";
  ASSERT_EQ(run.out.rfind(head, 0), 0u) << run.out;
  const std::string offset = run.out.substr(head.size(), 8);
  EXPECT_EQ(offset.find_first_not_of("0123456789ABCDEF"), std::string::npos) << offset;
  EXPECT_EQ(run.out.substr(head.size() + 8, 34), ".\nInvalid numeric input.\ncaption: ");
}

TEST(FailureReport, AVeryLongProgramFileNameIsShownWhole) {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("triliza-long-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const std::string name = std::string(200, 'L') + "Ω";  // 202 bytes in UTF-8
  const auto copy = directory / name;
  std::filesystem::copy_file(kBinary, copy, std::filesystem::copy_options::overwrite_existing);
  const auto run = RunBinary(copy.string(), {}, "Ann\nBob\n4 1\n");
  std::filesystem::remove_all(directory);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("Exception ERangeError in module " + name + " at "), std::string::npos)
      << run.out;
}

// Standard output that takes nothing: closed, full, or a pipe whose reader has gone. The program
// says so in one line on standard error and exits with 3, whatever the run's own exit code; the
// broken pipe ends neither in SIGPIPE nor in a hang.
TEST(WriteFailure, IsOneLineOnStandardErrorAndExitCode3) {
  using testing::StandardOutput;
  const struct {
    std::vector<std::string> arguments;
    std::string input;
  } commands[] = {{{"--help"}, ""},
                  {{"--version"}, ""},
                  {{"--display=headless"}, kWin},
                  {{}, "Ann\nBob\n1 x\n"}};
  for (const auto output : {StandardOutput::Full, StandardOutput::Closed, StandardOutput::BrokenPipe}) {
    for (const auto& command : commands) {
      const std::string what = (command.arguments.empty() ? "(none)" : command.arguments[0]) +
                               " output " + std::to_string(static_cast<int>(output));
      const auto run = RunBinary(kBinary, command.arguments, command.input, output);
      EXPECT_EQ(run.exit_code, 3) << what;
      EXPECT_EQ(run.err.rfind("triliza: cannot write to standard output: ", 0), 0u) << what;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": " << run.err;
    }
  }
}

TEST(FailureReport, ControlCharactersInTheProgramFileNameShowAsQuestionMarks) {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("triliza-control-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const auto copy = directory / "tri\nli\tza\x7f";
  std::filesystem::copy_file(kBinary, copy, std::filesystem::copy_options::overwrite_existing);
  const auto run = RunBinary(copy.string(), {}, "Ann\nBob\n4 1\n");
  std::filesystem::remove_all(directory);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out.rfind("message box: Application Error\n"
                          "Exception ERangeError in module tri?li?za? at ",
                          0),
            0u)
      << run.out;
}

// The same random streams as the in-process test exercise, here through the program's own
// standard input.
TEST(CommandLine, RandomBytesOnStandardInputEndWithAListedExitCode) {
  std::mt19937 random(7);
  for (int stream = 0; stream < 200; ++stream) {
    std::string keys(random() % 600, '\0');
    for (char& byte : keys)
      byte = static_cast<char>(random() % 256);
    if (stream % 2 == 0) keys = "Ann\nBob\n" + keys;
    const auto run = RunBinary(kBinary, {}, keys);
    EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1 || run.exit_code == 255)
        << "stream " << stream << " exit " << run.exit_code;
    EXPECT_EQ(run.err, "");
  }
}

}  // namespace
}  // namespace triliza
