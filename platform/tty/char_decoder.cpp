/*
 * Turns a terminal's bytes into code points, one byte per Feed, for the codeset given to
 * MakeCharDecoder. UTF-8 goes to Utf8Decoder, anything else through iconv. A byte that completes
 * nothing stays pending until later bytes settle it or Finish gives it up as invalid.
 */
#include "platform/tty/char_decoder.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <string>

#include "text/utf8_decoder.h"

namespace triliza {

namespace {

class Utf8CharDecoder final : public CharDecoder {
 public:
  void Feed(std::uint8_t byte, std::vector<char32_t>& out) override {
    decoder_.Feed(byte, [&out](char32_t decoded) { out.push_back(decoded); });
  }
  void Finish(std::vector<char32_t>& out) override {
    decoder_.Finish([&out](char32_t decoded) { out.push_back(decoded); });
  }
  bool Pending() const override { return decoder_.pending(); }

 private:
  Utf8Decoder decoder_;
};

// Other encodings go through iconv to UTF-32; bytes wait in a short buffer until they form a
// character or prove malformed.
class IconvCharDecoder final : public CharDecoder {
 public:
  explicit IconvCharDecoder(iconv_t converter) : converter_(converter) {}
  ~IconvCharDecoder() override { iconv_close(converter_); }
  IconvCharDecoder(const IconvCharDecoder&) = delete;
  IconvCharDecoder& operator=(const IconvCharDecoder&) = delete;

  void Feed(std::uint8_t byte, std::vector<char32_t>& out) override {
    // There is room for this byte because Convert returns with fewer than kMaxSequence bytes held.
    buffer_[length_++] = static_cast<char>(byte);
    Convert(out);
  }
  void Finish(std::vector<char32_t>& out) override {
    // Each byte still waiting becomes one kInvalidByte; the iconv call then clears the conversion
    // state for the next input.
    for (; length_ > 0; --length_)
      out.push_back(Utf8Decoder::kInvalidByte);
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
  }
  bool Pending() const override { return length_ > 0; }

 private:
  // Retries until the buffer is empty or holds only an incomplete character. If a second byte
  // proves its lead byte wrong, the lead is reported as invalid and the second is tried again as a
  // start of its own.
  void Convert(std::vector<char32_t>& out) {
    while (length_ > 0) {
      char* in = buffer_.data();
      std::size_t in_left = length_;
      std::array<char, 4 * kMaxSequence> utf32{};
      char* to = utf32.data();
      std::size_t to_left = utf32.size();
      const std::size_t result = iconv(converter_, &in, &in_left, &to, &to_left);
      const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
      for (const char* at = utf32.data(); at < to; at += 4) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(at);
        // The lowest byte comes first, matching the UTF-32LE asked of iconv_open: AC 03 00 00
        // gives U+03AC.
        out.push_back(char32_t{bytes[0]} | char32_t{bytes[1]} << 8 | char32_t{bytes[2]} << 16 |
                      char32_t{bytes[3]} << 24);
      }
      // iconv lowers in_left by what it consumed, even when it stops with an error, so only
      // unconverted bytes remain.
      Drop(length_ - in_left);
      if (error == 0) return;
      if (error == EINVAL && length_ < kMaxSequence) return;  // the character is not complete yet
      // Malformed, or longer than any character: the first byte is bad on its own.
      out.push_back(Utf8Decoder::kInvalidByte);
      Drop(1);
      iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    }
  }

  void Drop(std::size_t count) {
    for (std::size_t i = count; i < length_; ++i)
      buffer_[i - count] = buffer_[i];
    length_ -= count;
  }

  static constexpr std::size_t kMaxSequence = 8;
  iconv_t converter_;
  std::array<char, kMaxSequence> buffer_{};
  std::size_t length_ = 0;
};

}  // namespace

std::unique_ptr<CharDecoder> MakeCharDecoder(std::string_view codeset) {
  if (codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8") {
    return std::make_unique<Utf8CharDecoder>();
  }
  // Naming the byte order keeps iconv from putting a byte order mark before the first character.
  const iconv_t converter = iconv_open("UTF-32LE", std::string(codeset).c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return std::make_unique<IconvCharDecoder>(converter);
}

}  // namespace triliza
