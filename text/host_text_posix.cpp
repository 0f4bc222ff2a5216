/*
 * Decodes UTF-8 byte by byte, writing one Windows-1253 byte per result.
 */
#include "text/host_text.h"

#include "text/utf8_decoder.h"

namespace triliza {

std::string HostTextToCp1253(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  Utf8Decoder decoder;
  auto emit = [&out](char32_t decoded) { out.push_back(static_cast<char>(TypedByteOf(decoded))); };
  for (char byte : utf8)
    decoder.Feed(static_cast<std::uint8_t>(byte), emit);
  // Without this, a sequence cut off at the end would vanish.
  decoder.Finish(emit);
  return out;
}

}  // namespace triliza
