// Reads a fuzz input front to back; past its end every read gives zeros or nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace triliza::fuzz {

class ByteStream {
 public:
  ByteStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return position_ == size_; }

  std::optional<std::uint8_t> Next() {
    if (empty()) return std::nullopt;
    return data_[position_++];
  }

  std::uint8_t NextOrZero() { return Next().value_or(0); }

  // The byte `ahead` places on, without taking it.
  std::optional<std::uint8_t> Peek(std::size_t ahead = 0) const {
    if (size_ - position_ <= ahead) return std::nullopt;
    return data_[position_ + ahead];
  }

  // Up to `count` bytes, fewer at the end of the input.
  std::string_view Take(std::size_t count) {
    const std::size_t available = size_ - position_;
    if (count > available) count = available;
    const std::string_view bytes(reinterpret_cast<const char*>(data_ + position_), count);
    position_ += count;
    return bytes;
  }

  // The next sizeof(T) bytes as a T, zero-filled at the end of the input.
  template <typename T>
  T Value() {
    unsigned char bytes[sizeof(T)] = {};
    const std::string_view taken = Take(sizeof(T));
    std::memcpy(bytes, taken.data(), taken.size());
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace triliza::fuzz
