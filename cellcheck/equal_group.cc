#include "cellcheck/equal_group.h"

#include <utility>

namespace cellcheck {
namespace {

constexpr unsigned kInitialBits = 6;

// Multiplicative hashing: the product's top bits, which home_of takes, depend on every bit of
// the key, so coordinates that differ only in their low or only in their high half still spread.
std::uint64_t mix(std::uint64_t key) {
  key ^= key >> 29;
  return key * 0x9E3779B97F4A7C15ULL;
}

}  // namespace

EqualGroup::EqualGroup() : slots_(std::size_t{1} << kInitialBits), shift_(64 - kInitialBits) {}

void EqualGroup::clear() {
  size_ = 0;
  if (++stamp_ == 0) {
    // After 2^32 groups the stamps would come round again: start the slots afresh.
    for (Slot& slot : slots_) slot.stamp = 0;
    stamp_ = 1;
  }
}

std::uint64_t EqualGroup::key_of(CellPoint point) {
  return (std::uint64_t{static_cast<std::uint32_t>(point.x)} << 32) |
         static_cast<std::uint32_t>(point.y);
}

std::size_t EqualGroup::home_of(std::uint64_t key) const {
  return static_cast<std::size_t>(mix(key) >> shift_);
}

bool EqualGroup::contains(CellPoint point) const {
  const std::uint64_t key = key_of(point);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = home_of(key);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.stamp != stamp_) return false;
    if (slot.key == key) return true;
  }
}

bool EqualGroup::insert(CellPoint point) {
  // Kept at most half full, so probes stay short and a free slot always exists.
  if (2 * (size_ + 1) > slots_.size()) grow();
  const std::uint64_t key = key_of(point);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = home_of(key);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.stamp != stamp_) {
      slot = {key, stamp_};
      ++size_;
      return true;
    }
    if (slot.key == key) return false;
  }
}

void EqualGroup::grow() {
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
  --shift_;
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.stamp != stamp_) continue;
    std::size_t i = home_of(slot.key);
    while (slots_[i].stamp == stamp_) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace cellcheck
