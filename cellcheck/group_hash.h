// The equal-distance group's hash: a pair's 64-bit key mixed with a secret drawn anew in every
// run, so that no set of pairs chosen in advance can make the group's probes long.
#pragma once

#include <cstdint>

#include "cellcheck/cell_distance.h"

namespace cellcheck {

// x in the high half, y in the low half: distinct pairs, distinct keys.
constexpr std::uint64_t group_key(CellPoint point) {
  return (std::uint64_t{static_cast<std::uint32_t>(point.x)} << 32) |
         static_cast<std::uint32_t>(point.y);
}

// Two rounds of multiply and xor-shift over the key xor the secret: the first multiply carries
// every key bit into the top half, the shift folds the top half down, and the second multiply
// carries it all up again, so that the top bits, which pick the home slot, depend on every bit of
// the key and the secret. Arithmetic progressions, grids and keys that differ in few bits thus
// spread as random keys do, and without the secret which keys collide cannot be known. A bijection
// for any secret.
constexpr std::uint64_t group_hash(std::uint64_t key, std::uint64_t secret) {
  std::uint64_t h = (key ^ secret) * 0x9E3779B97F4A7C15ULL;
  h ^= h >> 32;
  return h * 0xD6E8FEB86659FD93ULL;
}

}  // namespace cellcheck
