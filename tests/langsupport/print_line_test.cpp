/*
 * Checks the exact bytes PrintLine produces for a list of items: the text of each item, then one
 * space, with the whole line cut at 255 bytes. The tables pair items with the complete expected
 * line, so a missing separator or a wrong cut fails just as a wrong word does. Expected boolean
 * words are taken from TrueText and FalseText, whose own bytes the first test pins down.
 */
#include "langsupport/print_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/real_literal.h"

namespace triliza {
namespace {

using namespace std::string_view_literals;

constexpr auto kOmicron = Win1253(u8"Ο");
constexpr auto kChi = Win1253(u8"Χ");
constexpr auto kThePlayer = Win1253(u8"Ο ΠΑΙΚΤΗΣ");

std::string Text(std::string_view bytes) {
  return std::string(bytes);
}

// Builds an item from a raw kind code, so a test can pass codes and values that the typed helpers
// would not give. Both pointers stay null, so only the integer carries data.
PrintItem ItemOfKind(std::uint8_t code, std::int32_t value) {
  return {value, nullptr, nullptr, static_cast<ValueKind>(code)};
}

// Spelled out as bytes because the other tests build their expected lines from these same
// constants and would not notice a changed word.
TEST(PrintLine, WordsOfTruth) {
  EXPECT_EQ(TrueText.view(), "\xC1\xCB\xC7\xC8\xC7\xD3"sv);
  EXPECT_EQ(FalseText.view(), "\xD8\xC5\xD5\xC4\xC7\xD3"sv);
}

TEST(PrintLine, EachItemFollowedByOneSpace) {
  const Extended two_and_a_half = testing::Real("2.5");
  const Extended three = FromInt64(3);
  const Extended minus_an_eighth = testing::Real("-0.125");
  // Named locals outlive the table below, so an item that refers to its operand stays valid until
  // the loop ends.
  const ShortString row_label("1|");
  const ShortString empty_cell("-");
  const ShortString omicron(kOmicron);
  const ShortString chi(kChi);
  const ShortString the_player(kThePlayer);
  const ShortString empty;
  // An empty string still gets its separator, so two of them give two spaces. The line with a zero
  // character needs the sv literal, which keeps the bytes after the zero.
  const struct {
    std::vector<PrintItem> items;
    std::string line;
  } cases[] = {
      {{}, ""},
      {{IntegerItem(12), RealItem(two_and_a_half), BooleanItem(true)},
       "12 2.50 " + Text(TrueText) + " "},
      {{StringItem(row_label), StringItem(empty_cell), CharItem('|'), StringItem(omicron),
        CharItem('|'), StringItem(chi)},
       "1| - | " + Text(kOmicron) + " | " + Text(kChi) + " "},
      {{RealItem(three), RealItem(minus_an_eighth), BooleanItem(false), CharItem('A')},
       "3 -0.13 " + Text(FalseText) + " A "},
      {{StringItem(the_player)}, Text(kThePlayer) + " "},
      {{StringItem(empty)}, " "},
      {{StringItem(empty), StringItem(empty)}, "  "},
      {{IntegerItem(-5)}, "-5 "},
      {{IntegerItem(0)}, "0 "},
      {{IntegerItem(INT32_MIN)}, "-2147483648 "},
      {{IntegerItem(INT32_MAX)}, "2147483647 "},
      {{CharItem('\xCF'), CharItem('\0'), CharItem(' ')}, Text("\xCF \0   "sv)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrintLine(c.items).view(), c.line) << c.line;
}

TEST(PrintLine, BooleanAndCharUseTheLowByte) {
  // 0x101 has the low byte 1 and so reads as true, while 0x100 has 0 and reads as false. For a
  // character, 0x141 leaves 0x41, which is 'A'.
  const struct {
    PrintItem item;
    std::string line;
  } cases[] = {
      {ItemOfKind(1, 1), Text(TrueText) + " "},
      {ItemOfKind(1, 0), Text(FalseText) + " "},
      {ItemOfKind(1, 2), Text(FalseText) + " "},  // only the byte 1 is true
      {ItemOfKind(1, 0xFF), Text(FalseText) + " "},
      {ItemOfKind(1, 0x101), Text(TrueText) + " "},
      {ItemOfKind(1, 0x100), Text(FalseText) + " "},
      {ItemOfKind(2, 0x141), "A "},
      {ItemOfKind(2, -1), "\xFF "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintLine({&c.item, 1}).view(), c.line) << c.item.Value;
  }
}

TEST(PrintLine, KindOutsideTheListAddsOnlyTheSeparator) {
  for (const int code : {5, 6, 0x7F, 0xFF}) {
    // The value 65 would show as "65" or "A" if the unknown kind were taken for a number or a
    // character.
    const PrintItem items[] = {IntegerItem(1), ItemOfKind(static_cast<std::uint8_t>(code), 65),
                               IntegerItem(2)};
    EXPECT_EQ(PrintLine(items).view(), "1  2 ") << code;
  }
}

TEST(PrintLine, KeepsTheFirst255Characters) {
  const ShortString s248(std::string(248, 'a'));
  const ShortString s250(std::string(250, 'a'));
  const ShortString s253(std::string(253, 'a'));
  const ShortString s254(std::string(254, 'a'));
  const ShortString s255(std::string(255, 'a'));
  const ShortString word("xyz");
  // After 253 letters and a space one byte is left, so 7 fits without its separator and 12 keeps
  // only the 1. After 250 letters and a space four bytes of the word fit.
  const struct {
    const char* what;
    std::vector<PrintItem> items;
    std::string line;
  } cases[] = {
      {"the separator is the 255th",
       {StringItem(s254), IntegerItem(7)},
       std::string(254, 'a') + " "},
      {"no room for the separator", {StringItem(s255)}, std::string(255, 'a')},
      {"a number that fills the line",
       {StringItem(s253), IntegerItem(7)},
       std::string(253, 'a') + " 7"},
      {"a number cut after its first digit",
       {StringItem(s253), IntegerItem(12), IntegerItem(3)},
       std::string(253, 'a') + " 1"},
      {"a word cut inside",
       {StringItem(s250), BooleanItem(true)},
       std::string(250, 'a') + " " + Text(TrueText).substr(0, 4)},
      {"a string cut inside",
       {StringItem(s248), StringItem(word), StringItem(word)},
       std::string(248, 'a') + " xyz xy"},
      {"nothing after a full line",
       {StringItem(s255), CharItem('b'), StringItem(word)},
       std::string(255, 'a')},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrintLine(c.items).view(), c.line) << c.what;
}

TEST(PrintLine, ManyItemsStopAtTheCapacity) {
  const std::vector<PrintItem> items(300, IntegerItem(-1));
  // Each item takes three bytes, so 85 of the 300 fill the 255 exactly and the rest must add
  // nothing.
  std::string expected;
  while (expected.size() < 255)
    expected += "-1 ";
  expected.resize(255);
  EXPECT_EQ(PrintLine(items).view(), expected);
}

}  // namespace
}  // namespace triliza
