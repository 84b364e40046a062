// Text: a byte string of at most 255 bytes, the unit of every comment, name and token.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "framework/text/cp866.h"

namespace checker {

class Text final {
 public:
  static constexpr std::size_t kCapacity = 255;

  constexpr Text() = default;
  // Keeps the first 255 bytes of `bytes`.
  constexpr explicit Text(std::string_view bytes) { append(bytes); }
  template <std::size_t N>
  constexpr Text(const Cp866Literal<N>& literal) {  // NOLINT(google-explicit-constructor)
    append(literal.view());
  }

  constexpr std::string_view view() const { return {bytes_.data(), size_}; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr bool full() const { return size_ == kCapacity; }

  // Appends one byte; the caller makes sure the text is not full.
  constexpr void push_back(unsigned char byte) { bytes_[size_++] = static_cast<char>(byte); }

  // Joining keeps the first 255 bytes of the result.
  constexpr Text& append(std::string_view more) {
    const std::size_t room = kCapacity - size_;
    const std::size_t taken = more.size() < room ? more.size() : room;
    for (std::size_t i = 0; i < taken; ++i) bytes_[size_ + i] = more[i];
    size_ = static_cast<std::uint8_t>(size_ + taken);
    return *this;
  }
  constexpr Text& append(const Text& more) { return append(more.view()); }

  friend constexpr Text operator+(Text left, const Text& right) { return left.append(right); }
  friend constexpr bool operator==(const Text& left, const Text& right) {
    return left.view() == right.view();
  }

 private:
  // Left uninitialised beyond size_: a token is read into a fresh Text for every integer.
  std::array<char, kCapacity> bytes_;
  std::uint8_t size_ = 0;
};

}  // namespace checker
