// The real-to-text form of any finite extended real, against the exact reference worked out from
// its bits; the text also fits a line. Infinities and NaNs only have to come back as some text.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/byte_stream.h"
#include "fuzz/support/check.h"
#include "fuzz/support/exact_real_text.h"
#include "fuzz/support/extended_bits.h"
#include "langsupport/real_text.h"

using namespace triliza::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteStream input(data, size);
  ExtendedBits bits;
  bits.significand = input.Value<std::uint64_t>();
  bits.sign_exponent = input.Value<std::uint16_t>();
  const triliza::Extended value = ExtendedFromBits(bits);
  const std::string text = triliza::RealToText(value);
  Require(text.size() <= 255, "a real's text fits a line");
  if (value.biased_exponent() != kMaxBiasedExponent)
    Require(text == ExactRealText(value), "RealToText is exactly rounded");
  return 0;
}
