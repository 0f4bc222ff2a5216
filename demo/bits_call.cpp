/*
 * Cuts a line into words and matches a word list against a small table, whose entry says how many
 * arguments the parser must find and read.
 */
#include "demo/bits_call.h"

#include <algorithm>

#include "demo/real_argument.h"

namespace triliza::demo {

namespace {

struct FunctionName {
  std::string_view name;
  BitsFunction function;
  std::size_t arguments;
};

constexpr FunctionName kFunctions[] = {
    {"power", BitsFunction::Power, 2},
    {"tangent", BitsFunction::Tangent, 1},
    {"naturallog", BitsFunction::NaturalLog, 1},
};

}  // namespace

std::optional<BitsCall> ParseBitsCall(std::span<const std::string_view> words) {
  if (words.empty()) return std::nullopt;
  for (const FunctionName& entry : kFunctions) {
    if (words[0] != entry.name) continue;
    // The function name counts as a word, so power needs three and tangent two. Past this check
    // words[1], and for power words[2], can be indexed.
    if (words.size() != 1 + entry.arguments) return std::nullopt;
    BitsCall call{entry.function, {}, {}};
    const auto x = ReadBitsArgument(words[1]);
    if (!x) return std::nullopt;
    call.x = *x;
    if (entry.arguments == 2) {
      const auto y = ReadBitsArgument(words[2]);
      if (!y) return std::nullopt;
      call.y = *y;
    }
    return call;
  }
  return std::nullopt;
}

std::vector<std::string_view> LineWords(std::string_view line) {
  // A line end of CR LF, as a Windows editor writes it, leaves a CR at the end of the line.
  constexpr std::string_view kBlanks = " \t\r";
  std::vector<std::string_view> words;
  for (std::size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;
       start = line.find_first_not_of(kBlanks, start)) {
    // The last word has no blank after it: find_first_of gives npos, and the minimum turns that
    // into the line's end. In "tangent 1" the second word starts at 8 and ends at 9.
    const std::size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
    words.push_back(line.substr(start, end - start));
    start = end;
  }
  return words;
}

}  // namespace triliza::demo
