// EqualGroup: the accepted pairs that share the current distance, with expected constant-time
// look-up, so that a repeated pair is found however large the group grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cellcheck/cell_distance.h"

namespace cellcheck {

class EqualGroup final {
 public:
  EqualGroup();

  // Empties the group in constant time: the slots are kept and their stamps go stale.
  void clear();

  // Adds `point`; false when it was already in the group.
  bool insert(CellPoint point);

  bool contains(CellPoint point) const;

  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t stamp = 0;  // the slot is in use when this equals the group's stamp
  };

  static std::uint64_t key_of(CellPoint point);
  std::size_t home_of(std::uint64_t key) const;
  void grow();

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  std::uint32_t stamp_ = 1;
  unsigned shift_ = 0;  // 64 - log2(slot count): the hash's top bits pick the home slot
};

}  // namespace cellcheck
