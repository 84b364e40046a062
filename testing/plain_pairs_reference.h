// What every pair scan must take, read with the checker's own token grammar and integer syntax
// alone: pairs of decimal tokens (a minus sign or none, then digits), at most 16 bytes each and
// in the 32-bit range, each ended by a blank inside the block, up to the first token that is any
// other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace checker {

struct ReferencePair {
  std::int32_t x;
  std::int32_t y;
  std::uint32_t end;  // the offset of the blank that ends y
  friend bool operator==(const ReferencePair&, const ReferencePair&) = default;
};

std::vector<ReferencePair> reference_plain_pairs(std::span<const unsigned char> block,
                                                 std::size_t at, std::size_t most);

}  // namespace checker
