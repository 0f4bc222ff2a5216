// The language's string: up to 255 bytes of Windows-1253 text; what does not fit is dropped.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace triliza {

class ShortString {
 public:
  static constexpr std::size_t kCapacity = 255;

  constexpr ShortString() = default;
  constexpr ShortString(std::string_view text) { Append(text); }  // NOLINT: literals convert

  constexpr void Assign(std::string_view text) {
    length_ = 0;
    Append(text);
  }

  // Appends as much of text as still fits.
  constexpr void Append(std::string_view text) {
    const std::size_t room = kCapacity - length_;
    const std::size_t count = text.size() < room ? text.size() : room;
    std::copy_n(text.data(), count, bytes_.data() + length_);
    length_ = static_cast<std::uint8_t>(length_ + count);
  }

  constexpr void Append(char byte) { Append(std::string_view(&byte, 1)); }

  constexpr std::size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr bool full() const { return length_ == kCapacity; }
  constexpr std::string_view view() const { return {bytes_.data(), length_}; }

  // Equal when the lengths and the bytes are the same.
  friend constexpr bool operator==(const ShortString& a, const ShortString& b) {
    return a.view() == b.view();
  }

 private:
  std::uint8_t length_ = 0;
  std::array<char, kCapacity> bytes_{};
};

}  // namespace triliza
