// Fuzz target: the equal-distance group against a plain std::set of pairs. Any key, any mix of
// inserts, look-ups and clears, with small key sets that repeat, long progressions that move a
// group to the large table and grow it, and the one pair whose key marks the large table's free
// slots, under any bound on a group's size: both must agree at every step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "cellcheck/equal_group.h"

namespace {

using cellcheck::CellPoint;

[[noreturn]] void mismatch() { std::abort(); }

// Every draw of a key gives the input's.
std::uint64_t fuzz_key = 0;
std::uint64_t draw_fuzz_key() { return fuzz_key; }

CellPoint point_of(std::uint64_t key) {
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32)),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(key))};
}

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::uint64_t secret = 0;
  std::memcpy(&secret, data, sizeof secret);
  fuzz_key = secret;
  const CellPoint marker = point_of(cellcheck::EqualGroup::kEmptyKey);

  cellcheck::EqualGroup group;
  // The most pairs a group is to hold, from the key's top bits: the table's growth aims at it, and
  // must still be right where the inputs insert more.
  group.start(draw_fuzz_key, static_cast<std::size_t>(secret >> 48) * 16);
  std::set<std::pair<std::int32_t, std::int32_t>> reference;
  const auto insert = [&](CellPoint point) {
    if (group.insert(point) != reference.insert({point.x, point.y}).second) mismatch();
  };
  for (std::size_t i = 8; i + 1 < size; i += 2) {
    const std::uint8_t op = data[i];
    const std::uint8_t arg = data[i + 1];
    // A small alphabet, so that the same pairs come back; 255 is the marker pair.
    const CellPoint point =
        arg == 255 ? marker : CellPoint{(arg & 15) * 65536 + (arg >> 6), (arg >> 4)};
    switch (op % 4) {
      case 0:
        insert(point);
        break;
      case 1:
        if (group.contains(point) != (reference.count({point.x, point.y}) == 1)) mismatch();
        break;
      case 2:
        group.clear();
        reference.clear();
        break;
      default:
        // A progression long enough to grow the table several times.
        for (std::int32_t k = 0; k < (arg + 1) * 8; ++k) insert({k * 65536, (op >> 2) * 65536});
        break;
    }
    if (group.size() != reference.size()) mismatch();
  }
  return 0;
}
