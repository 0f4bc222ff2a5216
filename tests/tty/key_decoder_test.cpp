#include "platform/tty/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace triliza {

// Readable failures: the key's kind and its fields.
void PrintTo(const TtyKey& key, std::ostream* out) {
  *out << "{type " << static_cast<int>(key.type) << ", char " << static_cast<int>(key.character)
       << ", view " << static_cast<int>(key.view_key) << ", at " << key.row << ',' << key.column
       << '}';
}

namespace {

using Millis = KeyDecoder::Millis;
constexpr Millis kLater = KeyDecoder::kEscapeTimeout;

TtyKey Char(std::uint8_t byte) {
  return {TtyKey::Type::Char, byte};
}
TtyKey ViewKeyPress(ViewKey key, bool control = false) {
  return {TtyKey::Type::ViewKey, 0, key, control};
}
TtyKey Click(int row, int column) {
  return {TtyKey::Type::Click, 0, ViewKey::Left, false, row, column};
}
const TtyKey kClose{TtyKey::Type::CloseKey};
const TtyKey kSuspend{TtyKey::Type::Suspend};

std::vector<TtyKey> Drain(KeyDecoder& decoder) {
  std::vector<TtyKey> keys;
  while (auto key = decoder.Next())
    keys.push_back(*key);
  return keys;
}

// Feeds the bytes at one moment, then lets every deadline pass.
std::vector<TtyKey> Decode(const std::string& bytes, std::string_view codeset = "UTF-8") {
  KeyDecoder decoder(MakeCharDecoder(codeset));
  for (char byte : bytes)
    decoder.Feed(static_cast<std::uint8_t>(byte), 0);
  decoder.Expire(kLater);
  return Drain(decoder);
}

struct Case {
  std::string input;
  std::vector<TtyKey> expected;
};

void ExpectAll(const std::vector<Case>& cases, std::string_view codeset = "UTF-8") {
  for (const auto& c : cases) {
    std::string shown;
    for (char byte : c.input)
      shown += std::to_string(static_cast<unsigned char>(byte)) + " ";
    EXPECT_EQ(Decode(c.input, codeset), c.expected) << "bytes: " << shown;
  }
}

TEST(KeyDecoder, TypedTextBecomesWindows1253) {
  ExpectAll({
      {"a", {Char('a')}},
      {"\xCE\xA7\xCE\xBF", {Char(0xD7), Char(0xEF)}},  // Χο
      {"\r", {Char(13)}},
      {"\x7F", {Char(8)}},
      {"\b", {Char(8)}},
      {"\x03", {Char(3)}},
      {"\t", {Char(9)}},
      {"\n", {Char(13)}},  // Ctrl-J, or Enter through a driver that turns CR into LF
      {"Ann\nBob\n",
       {Char('A'), Char('n'), Char('n'), Char(13), Char('B'), Char('o'), Char('b'), Char(13)}},
      {"\x1A", {kSuspend}},
      {"\xE2\x82\xAC", {Char(0x80)}},  // the euro sign is in the code page
      {"\xD0\x96", {Char('?')}},       // Cyrillic is not
  });
}

TEST(KeyDecoder, MalformedBytesTypeQuestionMarks) {
  ExpectAll({
      {"\xFF", {Char('?')}},
      {"\x80", {Char('?')}},
      {"\xCE"
       "A",
       {Char('?'), Char('A')}},
      {"\xE2\x82"
       "B",
       {Char('?'), Char('?'), Char('B')}},
      {"\xC0\x80", {Char('?'), Char('?')}},
      {"\xED\xA0\x80", {Char('?'), Char('?'), Char('?')}},
      {"\xF0\x9F\x98\x80", {Char('?')}},  // well formed, but not in the code page
      {"\xCE", {Char('?')}},              // cut short: settled at the deadline
      {"\xCE\x1B[C", {Char('?'), ViewKeyPress(ViewKey::Right)}},
      {"\xCE\r", {Char('?'), Char(13)}},
  });
}

TEST(KeyDecoder, SpecialKeysInEveryCommonFormAreNeverTyped) {
  ExpectAll({
      {"\x1B[A", {ViewKeyPress(ViewKey::Up)}},
      {"\x1BOB", {ViewKeyPress(ViewKey::Down)}},
      {"\x1B[C", {ViewKeyPress(ViewKey::Right)}},
      {"\x1BOD", {ViewKeyPress(ViewKey::Left)}},
      {"\x1B[5~", {ViewKeyPress(ViewKey::PageUp)}},
      {"\x1B[6~", {ViewKeyPress(ViewKey::PageDown)}},
      {"\x1B[1;5D", {ViewKeyPress(ViewKey::Left, true)}},
      {"\x1B[1;5C", {ViewKeyPress(ViewKey::Right, true)}},
      {"\x1BOd", {ViewKeyPress(ViewKey::Left, true)}},  // rxvt
      {"\x1BO5C", {ViewKeyPress(ViewKey::Right, true)}},
      {"\x1B[1;2C", {ViewKeyPress(ViewKey::Right)}},  // Shift does not change the key
      {"\x1B[H", {ViewKeyPress(ViewKey::Home)}},
      {"\x1B[1~", {ViewKeyPress(ViewKey::Home)}},
      {"\x1B[7~", {ViewKeyPress(ViewKey::Home)}},
      {"\x1BOF", {ViewKeyPress(ViewKey::End)}},
      {"\x1B[4~", {ViewKeyPress(ViewKey::End)}},
      {"\x1B[1;5H", {ViewKeyPress(ViewKey::Home, true)}},
      {"\x1B[1;5F", {ViewKeyPress(ViewKey::End, true)}},
      {"\x1B[7^", {ViewKeyPress(ViewKey::Home, true)}},
      {"\x1B[8^", {ViewKeyPress(ViewKey::End, true)}},
      {"\x1B[1;5A", {ViewKeyPress(ViewKey::Up, true)}},
      {"\x1B[21~", {kClose}},
      {"\x1B[1;3S", {kClose}},   // Alt+F4
      {"\x1B\x1BOS", {kClose}},  // Alt+F4 as a prefixed sequence
      {"\x1BOS", {}},            // F4 alone
      {"\x1B[2~\x1B[3~\x1B[15~\x1BOP", {}},
      {"\x1B[[A", {}},       // Linux console F1
      {"\x1B[?1;2c", {}},    // a reply, not a key
      {"\x1B[I\x1B[O", {}},  // focus reports
      {"\x1B[200~", {}},
      {"\x1B[99999999999999999999999999999999999999999999999~x", {Char('x')}},
      {"\x1BOM", {Char(13)}},  // the keypad's Enter
      {"\x1BOq", {Char('1')}},
      {"\x1B[Z", {Char(9)}},
  });
}

TEST(KeyDecoder, EscapeAloneEscapeWithAKeyAndCutSequences) {
  ExpectAll({
      {"\x1B", {Char(27)}},
      {"\x1B\x1B", {Char(27), Char(27)}},
      // Escape and a key sent together (GNU screen, or Alt with the key): both count.
      {"\x1B"
       "a",
       {Char(27), Char('a')}},
      {"\x1B\r", {Char(27), Char(13)}},
      {"\x1B\xCE\xA7"
       "b",
       {Char(27), Char(0xD7), Char('b')}},
      {"\x1B\x1B"
       "a",
       {Char(27), Char(27), Char('a')}},
      {"\x1B[", {}},  // cut short: dropped at the deadline
      {"\x1B[1;5", {}},
      {"\x1B[1\r", {Char(13)}},  // a control byte ends the sequence and counts
      // An Escape before a sequence is Alt only where Alt changes the key.
      {"\x1B\x1B[C", {Char(27), ViewKeyPress(ViewKey::Right)}},
      {"\x1B\x1B[21~", {Char(27), kClose}},
      {"\x1B\x1B[<0;1;1M", {Char(27), Click(0, 0)}},
      {"\x1B\x1B[?1c", {Char(27)}},
      {"\x1B\x1B[[A", {Char(27)}},
      {"\x1B\x1B[1\r", {Char(27), Char(13)}},
      {"\x1B\x1B[1", {Char(27)}},
  });
}

TEST(KeyDecoder, TerminalStringsAreSwallowedWhole) {
  const std::string kLong(KeyDecoder::kMaxControlString, 'a');
  ExpectAll({
      {"\x1B]11;rgb:0000/0000/0000\x1B\\x", {Char('x')}},  // OSC, ended by ST
      {"\x1B]11;rgb:00/00/00\ax", {Char('x')}},            // ended by BEL
      {"\x1BP1$r4 q\x1B\\", {}},                           // DCS
      {"\x1B_APC\x1B\\\x1B^PM\x1B\\\x1BXSOS\x1B\\", {}},
      {"\x1B]0;\xCE\xA7\r\x7F\x1A\x1B\\", {}},      // nothing inside counts as a key
      {"\x1B]0;title\x1B[A", {ViewKeyPress(ViewKey::Up)}},  // an Escape inside ends the string
      {"\x1B\x1B]2;t\ax", {Char(27), Char('x')}},
      {"\x1B]" + kLong + "bc", {Char('b'), Char('c')}},  // too long: the rest counts again
      {"\x1B]" + kLong.substr(1) + "\ab", {Char('b')}},
      {"\x1B]unterminated", {}},  // dropped at the deadline
  });
}

TEST(KeyDecoder, MouseReports) {
  ExpectAll({
      {"\x1B[<0;80;1M", {Click(0, 79)}},
      {"\x1B[<0;80;1m", {}},             // release
      {"\x1B[<2;5;5M", {}},              // right button
      {"\x1B[<32;5;5M", {}},             // motion
      {"\x1B[<16;3;4M", {Click(3, 2)}},  // with Ctrl
      {"\x1B[<64;1;1M", {ViewKeyPress(ViewKey::WheelUp)}},
      {"\x1B[<65;1;1M", {ViewKeyPress(ViewKey::WheelDown)}},
      {"\x1B[M !!", {Click(0, 0)}},  // the old form: button and cell plus 32
      {"\x1B[M#!!", {}},             // its release
      {"\x1B[<0;0;0M", {}},
  });
}

TEST(KeyDecoder, EscapeWaitsOnlyUntilItsDeadline) {
  KeyDecoder decoder(MakeCharDecoder("UTF-8"));
  EXPECT_FALSE(decoder.Deadline());
  decoder.Feed(27, 1000);
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_EQ(*decoder.Deadline(), 1000 + kLater);
  decoder.Expire(1000 + kLater - 1);
  EXPECT_TRUE(Drain(decoder).empty());
  decoder.Expire(1000 + kLater);
  EXPECT_EQ(Drain(decoder), std::vector<TtyKey>{Char(27)});
  EXPECT_FALSE(decoder.Deadline());

  // A byte after the deadline starts afresh, even when nobody settled the Escape in time.
  decoder.Feed(27, 2000);
  decoder.Feed('[', 2000 + kLater + 5);
  decoder.Feed('A', 2000 + kLater + 5);
  EXPECT_EQ(Drain(decoder), (std::vector<TtyKey>{Char(27), Char('['), Char('A')}));

  // An unterminated string ends at its deadline too; what follows is typed.
  decoder.Feed(27, 2500);
  decoder.Feed(']', 2500);
  decoder.Feed('1', 2500 + kLater - 1);
  decoder.Feed('x', 2500 + 2 * kLater - 1);
  EXPECT_EQ(Drain(decoder), std::vector<TtyKey>{Char('x')});

  // Within the deadline the bytes form one key, however they were split.
  decoder.Feed(27, 3000);
  decoder.Feed('[', 3000 + kLater - 1);
  decoder.Feed('B', 3000 + 2 * kLater - 2);
  EXPECT_EQ(Drain(decoder), std::vector<TtyKey>{ViewKeyPress(ViewKey::Down)});
}

TEST(KeyDecoder, OtherEncodingsThatHoldGreek) {
  ExpectAll({{"\xD7\xEF", {Char(0xD7), Char(0xEF)}},  // Χο in ISO-8859-7
             {"\xB6", {Char(0xA2)}},                  // Ά sits elsewhere in Windows-1253
             {"\xFF", {Char('?')}},                   // unassigned there
             {"\x1B[D"
              "a",
              {ViewKeyPress(ViewKey::Left), Char('a')}}},
            "ISO-8859-7");
  // A multi-byte encoding: a character waits for its second byte, and a cut one types "?".
  ExpectAll({{"\xA6\xB6", {Char(0xD7)}},  // Χ in EUC-JP
             {"\xA6"
              "A",
              {Char('?'), Char('A')}},
             {"\xA6", {Char('?')}},
             {"\xA6\x1B[C", {Char('?'), ViewKeyPress(ViewKey::Right)}}},
            "EUC-JP");
  EXPECT_EQ(MakeCharDecoder("NO-SUCH-CHARSET"), nullptr);
}

}  // namespace
}  // namespace triliza
