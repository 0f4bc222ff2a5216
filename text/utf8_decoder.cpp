/*
 * Maps each decoder result to one byte through the Windows-1253 table.
 */
#include "text/utf8_decoder.h"

#include "text/cp1253.h"

namespace triliza {

std::uint8_t TypedByteOf(char32_t decoded) {
  if (decoded == Utf8Decoder::kInvalidByte) return '?';
  return UnicodeToCp1253(decoded).value_or('?');
}

}  // namespace triliza
