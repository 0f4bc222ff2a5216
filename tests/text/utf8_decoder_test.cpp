/*
 * Checks a decoder that takes UTF-8 one byte at a time and hands a callback each character, or one
 * invalid mark per rejected byte. Decode gathers these into a vector to compare with a table of
 * inputs. The last test covers the step from a decoded character to the single byte it types.
 */
#include "text/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace triliza {
namespace {

constexpr char32_t kBad = Utf8Decoder::kInvalidByte;

std::vector<char32_t> Decode(const std::string& bytes) {
  std::vector<char32_t> out;
  Utf8Decoder decoder;
  auto emit = [&out](char32_t c) { out.push_back(c); };
  for (char byte : bytes)
    decoder.Feed(static_cast<std::uint8_t>(byte), emit);
  // A sequence still open at the end is reported only here; without this call the lone 0xCE in the
  // last row would yield nothing.
  decoder.Finish(emit);
  return out;
}

TEST(Utf8Decoder, DecodesWellFormedAndFlagsEveryBrokenByte) {
  // Some inputs are split into two literals because a hex escape would take the following A as
  // another digit.
  const struct {
    std::string input;
    std::vector<char32_t> expected;
  } cases[] = {
      {"A", {U'A'}},
      {"\xCE\x9F", {U'Ο'}},
      {"\xE2\x82\xAC", {U'€'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\x80", {kBad}},  // lone continuation
      {"\xCE"
       "A",
       {kBad, U'A'}},  // cut short by an ASCII byte
      {"\xE2\x82"
       "A",
       {kBad, kBad, U'A'}},                            // two bytes of a three-byte form
      {"\xC0\x80", {kBad, kBad}},                      // overlong NUL
      {"\xE0\x80\xAF", {kBad, kBad, kBad}},            // overlong slash
      {"\xED\xA0\x80", {kBad, kBad, kBad}},            // surrogate
      {"\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},  // beyond U+10FFFF
      {"\xF5", {kBad}},
      {"\xFF\xCE\x9F", {kBad, U'Ο'}},
      {"\xCE", {kBad}},  // the input ends inside a sequence
  };
  for (const auto& c : cases)
    EXPECT_EQ(Decode(c.input), c.expected) << c.input;
}

TEST(Utf8Decoder, TypedBytesUseTheCodePageOrQuestionMark) {
  EXPECT_EQ(TypedByteOf(U'Ο'), 0xCF);
  EXPECT_EQ(TypedByteOf(U'a'), 'a');
  EXPECT_EQ(TypedByteOf(3), 3);
  EXPECT_EQ(TypedByteOf(0x85), '?');
  EXPECT_EQ(TypedByteOf(U'Ж'), '?');
  EXPECT_EQ(TypedByteOf(kBad), '?');
}

}  // namespace
}  // namespace triliza
