// A set of byte values, the blanks that separate tokens, and the byte that ends a file's data.
#pragma once

#include <array>
#include <initializer_list>

namespace checker {

class CharSet final {
 public:
  constexpr CharSet(std::initializer_list<unsigned char> members) {
    for (unsigned char member : members) members_[member] = true;
  }
  constexpr bool contains(unsigned char byte) const { return members_[byte]; }

 private:
  std::array<bool, 256> members_{};
};

// The only separators between tokens: tab, line feed, carriage return and space.
inline constexpr CharSet blank_set{9, 10, 13, 32};

// Held as a stream's current byte once it is exhausted; a byte 26 in a file also ends its data.
inline constexpr unsigned char end_marker = 26;

}  // namespace checker
