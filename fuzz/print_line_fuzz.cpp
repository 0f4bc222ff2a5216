// PrintLine over any list of items, unlisted kind codes included, against the line built by hand:
// each item's text and one space, the whole cut to 255 characters. Reals take the exact
// reference text.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "fuzz/support/byte_stream.h"
#include "fuzz/support/check.h"
#include "fuzz/support/exact_real_text.h"
#include "fuzz/support/extended_bits.h"
#include "langsupport/print_line.h"
#include "langsupport/real_text.h"

using namespace triliza;
using namespace triliza::fuzz;

namespace {

std::string DecimalText(std::int32_t value) {
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteStream input(data, size);
  // Deques keep the referenced values where they are while more are added.
  std::deque<Extended> reals;
  std::deque<ShortString> strings;
  std::vector<PrintItem> items;
  std::string expected;
  while (!input.empty()) {
    PrintItem item;
    item.Kind = static_cast<ValueKind>(input.NextOrZero() % 6);
    std::string text;
    switch (item.Kind) {
      case ValueKind::Real: {
        ExtendedBits bits;
        bits.significand = input.Value<std::uint64_t>();
        bits.sign_exponent = input.Value<std::uint16_t>();
        item.RealValue = &reals.emplace_back(ExtendedFromBits(bits));
        // Infinities and NaNs never reach a line; their text is the implementation's.
        text = item.RealValue->biased_exponent() != kMaxBiasedExponent
                   ? ExactRealText(*item.RealValue)
                   : RealToText(*item.RealValue);
        break;
      }
      case ValueKind::String:
        item.StringValue = &strings.emplace_back(input.Take(input.NextOrZero()));
        text = item.StringValue->view();
        break;
      default:
        item.Value = input.Value<std::int32_t>();
        const auto low_byte = static_cast<std::uint8_t>(item.Value & 0xFF);
        if (item.Kind == ValueKind::Integer) text = DecimalText(item.Value);
        if (item.Kind == ValueKind::Boolean) {
          text = low_byte == 1 ? TrueText.view() : FalseText.view();
        }
        if (item.Kind == ValueKind::Char) text = std::string(1, static_cast<char>(low_byte));
        break;
    }
    items.push_back(item);
    expected += text + ' ';
  }
  const ShortString line = PrintLine(items);
  Require(line.view() == std::string_view(expected).substr(0, ShortString::kCapacity),
          "PrintLine gives each item's text and a space, cut to 255 characters");
  return 0;
}
