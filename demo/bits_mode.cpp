/*
 * Answers exact calls, given as words on the command line or as lines of standard input. Each call
 * goes through ParseBitsCall to Evaluate, which gives back one line of text, the result's bits or
 * an error class. Once answers have been written, the exit code passes through FinishOutput, so
 * that a failure to write outranks the outcome of the calls.
 */
#include "demo/bits_mode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "builtins/builtins.h"
#include "demo/bits_call.h"
#include "demo/real_argument.h"
#include "frame/fatal_error.h"
#include "frame/program_stop.h"
#include "platform/standard_output.h"

namespace triliza::demo {

namespace {

constexpr const char* kUsage =
    "--bits takes power X Y, tangent X or naturallog X, each X and Y decimal or 0x and 20 "
    "hexadecimal digits, or - to read such calls from standard input, one a line";

struct Answer {
  std::string line;
  bool failed;  // the line is the failure's error class
};

// The built-in's fault ends the call, not the program: its class is the answer.
Answer Evaluate(const BitsCall& call) {
  try {
    Extended result;
    switch (call.function) {
      case BitsFunction::Power:
        result = Power(call.x, call.y);
        break;
      case BitsFunction::Tangent:
        result = Tangent(call.x);
        break;
      case BitsFunction::NaturalLog:
        result = NaturalLog(call.x);
        break;
    }
    return {BitsText(result), false};
  } catch (const FatalError& error) {
    return {ErrorKindName(error.kind), true};
  }
}

void ReportUsage(const std::string& where) {
  std::fprintf(stderr, "builtins_demo: %s%s\n", where.c_str(), kUsage);
}

// `exit_code` once whatever went to standard output has reached it; otherwise the program's
// rule for output that cannot be written.
int FinishOutput(int exit_code) {
  const int output = FinishStandardOutput();
  return output == kExitNormal ? exit_code : output;
}

// False once standard output has refused a write: nothing after it would arrive either.
bool WriteLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  return std::ferror(stdout) == 0;
}

// A built-in's failure still prints its line, but here it also sets the exit code; AnswerEachLine
// drops that flag.
int AnswerOneCall(std::span<char* const> words) {
  const std::vector<std::string_view> call_words(words.begin(), words.end());
  const auto call = ParseBitsCall(call_words);
  if (!call) {
    ReportUsage("");
    return kExitUsage;
  }
  const Answer answer = Evaluate(*call);
  WriteLine(answer.line);
  return FinishOutput(answer.failed ? kExitFailure : kExitNormal);
}

// Reads all input before the first answer: the lines are views into `input`, which must not grow
// once they are taken.
int AnswerEachLine() {
  std::string input;
  char chunk[1 << 16];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;)
    input.append(chunk, got);
  // fread gives 0 both at the end of input and on an error, so the two are told apart here.
  if (std::ferror(stdin) != 0) {
    std::fprintf(stderr, "builtins_demo: cannot read standard input: %s\n", std::strerror(errno));
    return kExitFailure;
  }
  std::string_view rest = input;
  for (std::size_t number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // A last line without a line feed is still answered, and the whole rest is then removed. For
    // "a\nb" the end is 1, two characters go and "b" remains.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const auto call = ParseBitsCall(LineWords(line));
    // A blank line has no words, so it ends the run as a bad call too.
    if (!call) {
      // Earlier answers are finished before the complaint; if that fails, its exit code is
      // returned and the usage line is left out.
      const int exit_code = FinishOutput(kExitUsage);
      if (exit_code == kExitUsage) ReportUsage("line " + std::to_string(number) + ": ");
      return exit_code;
    }
    if (!WriteLine(Evaluate(*call).line)) break;
  }
  return FinishOutput(kExitNormal);
}

}  // namespace

int RunBits(std::span<char* const> words) {
  if (words.size() == 1 && std::string_view(words[0]) == "-") return AnswerEachLine();
  return AnswerOneCall(words);
}

}  // namespace triliza::demo
