// The equal-distance group's hashes, both keyed anew in every run, so that no set of pairs chosen
// in advance can make the group's probes long: a multiply-shift for the small table that holds
// nearly every group, and simple tabulation for the large table of a group that outgrows it.
#pragma once

#include <array>
#include <cstdint>

#include "cellcheck/cell_distance.h"

namespace cellcheck {

// Where a hash's random words come from: 64 random bits, different in every run.
using KeySource = std::uint64_t (*)();

// x in the high half, y in the low half: distinct pairs, distinct keys.
constexpr std::uint64_t group_key(CellPoint point) {
  return (std::uint64_t{static_cast<std::uint32_t>(point.x)} << 32) |
         static_cast<std::uint32_t>(point.y);
}

// The small table's home of a pair: the top `bits` of x·a + y·b (mod 2^32) for random odd a and
// b. A weak family, and enough here: the small table is bounded (equal_group.h), so a look-up
// probes at most its few hundred slots whatever the pairs, and the multipliers, drawn anew in
// every run, spread the pairs of a real output.
struct SmallHash {
  std::uint32_t a = 1;
  std::uint32_t b = 1;

  void draw(KeySource source) {
    const std::uint64_t bits = source();
    a = static_cast<std::uint32_t>(bits) | 1u;
    b = static_cast<std::uint32_t>(bits >> 32) | 1u;
  }
  std::uint32_t of(CellPoint point) const {
    return static_cast<std::uint32_t>(point.x) * a + static_cast<std::uint32_t>(point.y) * b;
  }
  std::uint32_t home(CellPoint point, unsigned bits) const { return of(point) >> (32 - bits); }
};

// Simple tabulation: each of the key's eight bytes looks up a random 32-bit word in a table of its
// own, and the eight words are xored. With random tables, linear probing into a table kept at
// most 7 in 10 full takes an expected constant number of probes per insertion or look-up, for any
// set of keys (Pătraşcu and Thorup, "The power of simple tabulation hashing", 2011): the
// guarantee does not rest on how the keys were chosen, only on the tables being unknown to
// whoever chose them. The tables (8 KiB) are filled from two draws of the key source through
// SplitMix64, whose words no output of the checker reveals.
class TabulationHash final {
 public:
  void fill(KeySource source) {
    std::uint64_t state = source();
    const std::uint64_t salt = source();
    for (auto& table : tables_) {
      for (std::size_t i = 0; i < table.size(); i += 2) {
        const std::uint64_t word = split_mix(state) ^ salt;
        table[i] = static_cast<std::uint32_t>(word);
        table[i + 1] = static_cast<std::uint32_t>(word >> 32);
      }
    }
  }

  std::uint32_t operator()(std::uint64_t key) const {
    std::uint32_t hash = 0;
    for (std::size_t byte = 0; byte < tables_.size(); ++byte) {
      hash ^= tables_[byte][(key >> (8 * byte)) & 0xFF];
    }
    return hash;
  }

 private:
  static std::uint64_t split_mix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  alignas(64) std::array<std::array<std::uint32_t, 256>, 8> tables_{};
};

}  // namespace cellcheck
