/*
 * Joins the text of tagged values into one length-limited string, converting each by its kind and
 * adding a separator after it, the last one included.
 */
#include "langsupport/print_line.h"

#include <string>

#include "langsupport/real_text.h"

namespace triliza {

ShortString PrintLine(std::span<const PrintItem> items) {
  ShortString line;
  for (const PrintItem& item : items) {
    const auto low_byte = static_cast<std::uint8_t>(item.Value & 0xFF);
    switch (item.Kind) {
      case ValueKind::Integer:
        line.Append(std::to_string(item.Value));
        break;
      case ValueKind::Boolean:
        // Only a low byte of exactly 1 is true: 257 prints as true, 2 as false.
        line.Append(low_byte == 1 ? TrueText.view() : FalseText.view());
        break;
      case ValueKind::Char:
        line.Append(static_cast<char>(low_byte));
        break;
      case ValueKind::Real:
        line.Append(RealToText(*item.RealValue));
        break;
      case ValueKind::String:
        line.Append(item.StringValue->view());
        break;
    }
    // Also reached by an unlisted kind, which adds just the separator.
    line.Append(ItemSeparator);
  }
  return line;
}

}  // namespace triliza
