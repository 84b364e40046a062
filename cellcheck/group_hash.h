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

// Three rounds of xor-shift and multiply over the key xor the secret. A bijection for any secret,
// and every output bit depends on every key bit, so arithmetic progressions, grids and keys that
// differ in few bits spread as random keys do; without the secret, which keys collide cannot be
// known.
constexpr std::uint64_t group_hash(std::uint64_t key, std::uint64_t secret) {
  std::uint64_t h = key ^ secret;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ULL;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ULL;
  h ^= h >> 32;
  return h;
}

}  // namespace cellcheck
