// Typed text in the locale's encoding, decoded to code points byte by byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace triliza {

class CharDecoder {
 public:
  virtual ~CharDecoder() = default;
  // Appends every code point the byte completes; a byte that belongs to no well-formed character
  // yields Utf8Decoder::kInvalidByte on its own.
  virtual void Feed(std::uint8_t byte, std::vector<char32_t>& out) = 0;
  // An unfinished character is malformed: each of its bytes yields kInvalidByte.
  virtual void Finish(std::vector<char32_t>& out) = 0;
  // True while a character has begun and waits for more bytes.
  virtual bool Pending() const = 0;
};

// UTF-8 for "UTF-8", iconv for any other codeset name that iconv knows; nothing otherwise.
std::unique_ptr<CharDecoder> MakeCharDecoder(std::string_view codeset);

}  // namespace triliza
