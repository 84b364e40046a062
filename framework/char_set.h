// A set of byte values, and the blanks that separate tokens.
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

}  // namespace checker
