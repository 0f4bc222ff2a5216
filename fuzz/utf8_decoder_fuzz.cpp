// UTF-8 decoding of any byte stream, as keys and host text arrive: at every position a
// well-formed sequence (shortest form, no surrogate, at most U+10FFFF) gives its code point and
// anything else gives one invalid result for one byte, so the results, written back, are the
// input again; and each typed byte is the Windows-1253 byte of its character, or "?".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/check.h"
#include "text/cp1253.h"
#include "text/utf8_decoder.h"

using namespace triliza;
using triliza::fuzz::Require;

namespace {

// The length of the well-formed sequence that starts at `at`, 0 when none does.
std::size_t WellFormedLength(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
  const std::uint8_t lead = bytes[at];
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t second_low = 0x80;
  std::uint8_t second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (lead == 0xE0) second_low = 0xA0;
  if (lead == 0xED) second_high = 0x9F;
  if (lead == 0xF0) second_low = 0x90;
  if (lead == 0xF4) second_high = 0x8F;
  if (length == 0 || at + length > size) return 0;
  if (bytes[at + 1] < second_low || bytes[at + 1] > second_high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (bytes[at + i] < 0x80 || bytes[at + i] > 0xBF) return 0;
  }
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char32_t> results;
  Utf8Decoder decoder;
  auto keep = [&results](char32_t decoded) { results.push_back(decoded); };
  for (std::size_t i = 0; i < size; ++i)
    decoder.Feed(data[i], keep);
  decoder.Finish(keep);

  std::string written;
  std::size_t at = 0;
  for (char32_t decoded : results) {
    Require(at < size, "no result without input");
    const std::size_t length = WellFormedLength(data, size, at);
    if (length == 0) {
      Require(decoded == Utf8Decoder::kInvalidByte, "a malformed byte is invalid on its own");
      written += static_cast<char>(data[at]);
      at += 1;
    } else {
      Require(decoded != Utf8Decoder::kInvalidByte, "a well-formed sequence gives its character");
      AppendUtf8(written, decoded);
      at += length;
    }
    Require(written.size() == at, "each result stands for the bytes it took");
    const std::uint8_t typed = TypedByteOf(decoded);
    const auto expected =
        decoded == Utf8Decoder::kInvalidByte ? std::nullopt : UnicodeToCp1253(decoded);
    Require(typed == expected.value_or('?'), "a character types its Windows-1253 byte or '?'");
  }
  Require(at == size, "every byte gives a result");
  Require(written == std::string(reinterpret_cast<const char*>(data), size),
          "the results, written back, are the input");
  return 0;
}
