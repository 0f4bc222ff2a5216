// Faults that fuzzing the text terminal's key decoder showed, each with the smallest input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tty/char_decoder.h"
#include "platform/tty/key_decoder.h"

namespace triliza {
namespace {

// Feeds the bytes at one moment, then lets every deadline pass.
std::vector<TtyKey> Decode(const std::string& bytes) {
  KeyDecoder decoder(MakeCharDecoder("UTF-8"));
  for (char byte : bytes)
    decoder.Feed(static_cast<std::uint8_t>(byte), 0);
  decoder.Expire(KeyDecoder::kEscapeTimeout);
  std::vector<TtyKey> keys;
  while (auto key = decoder.Next())
    keys.push_back(*key);
  return keys;
}

// Alt with a Linux-console function key (Escape, then "ESC [ [ A") left the Alt of its extra
// Escape behind, so that a later F4 on its own counted as Alt+F4 and closed the window. Alt gives
// that key no other meaning, so its Escape counts as the Escape key, and ends there.
TEST(KeyDecoderFindings, AltEndsWithTheLinuxConsoleFunctionKeyItCameWith) {
  const std::string f4 = "\x1bOS";
  const TtyKey escape{TtyKey::Type::Char, 27};
  ASSERT_TRUE(Decode(f4).empty());
  EXPECT_EQ(Decode("\x1b\x1b[[A" + f4), std::vector<TtyKey>{escape});
  EXPECT_EQ(Decode("\x1b\x1b[[A\x1b[1;3S"),
            (std::vector<TtyKey>{escape, {TtyKey::Type::CloseKey}}));
}

}  // namespace
}  // namespace triliza
