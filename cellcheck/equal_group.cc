#include "cellcheck/equal_group.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cellcheck/group_hash.h"
#include "framework/input/memory_reserve.h"
#include "framework/platform/large_pages.h"

namespace cellcheck {
namespace {

// 2 KiB: nearly every group of an output fits it, and it stays in the nearest cache.
constexpr unsigned kInitialBits = 8;
constexpr std::size_t kInitialSlots = std::size_t{1} << kInitialBits;

// At most 7 in 10 slots used: with a hash that spreads, probes stay a few slots long, and at 8
// bytes a slot the table stays within 23 bytes a pair even just after it has doubled.
constexpr std::size_t grow_point(std::size_t capacity) { return capacity / 10 * 7 + 1; }

}  // namespace

void EqualGroup::start(std::uint64_t secret) {
  secret_ = secret;
  // Any fixed value would be a key a contestant could write; one drawn from the secret is not.
  empty_key_ = group_hash(~secret, secret);
  allocate_initial_table();
}

void EqualGroup::allocate_initial_table() {
  slots_.reset(static_cast<std::uint64_t*>(std::malloc(kInitialSlots * sizeof(std::uint64_t))));
  if (slots_ == nullptr) checker::report_out_of_memory();
  std::fill_n(slots_.get(), kInitialSlots, empty_key_);
  capacity_ = kInitialSlots;
  grow_at_ = grow_point(capacity_);
  shift_ = 64 - kInitialBits;
  in_table_ = 0;
  holds_empty_key_ = false;
}

void EqualGroup::clear() {
  if (capacity_ > kInitialSlots) {
    // The group was large: its table goes back, and the next group starts small.
    allocate_initial_table();
    return;
  }
  for (std::size_t i = 0; i < in_table_; ++i) slots_.get()[used_slots_[i]] = empty_key_;
  in_table_ = 0;
  holds_empty_key_ = false;
}

bool EqualGroup::contains(CellPoint point) const {
  const std::uint64_t key = group_key(point);
  if (key == empty_key_) return holds_empty_key_;
  const std::size_t mask = capacity_ - 1;
  for (std::size_t i = home_of(key);; i = (i + 1) & mask) {
    const std::uint64_t slot = slots_.get()[i];
    if (slot == key) return true;
    if (slot == empty_key_) return false;
  }
}

bool EqualGroup::insert(CellPoint point) {
  const std::uint64_t key = group_key(point);
  if (key == empty_key_) return !std::exchange(holds_empty_key_, true);
  if (in_table_ + 1 >= grow_at_) grow();
  std::uint64_t* const slots = slots_.get();
  const std::size_t mask = capacity_ - 1;
  for (std::size_t i = home_of(key);; i = (i + 1) & mask) {
    // A free slot first: a new pair is the common case, and it ends on the first compare.
    if (slots[i] == empty_key_) {
      slots[i] = key;
      // Only read back while the table is the first one, whose slot numbers fit; written always,
      // as a branch costs more than the store.
      used_slots_[in_table_ % used_slots_.size()] = static_cast<std::uint16_t>(i);
      ++in_table_;
      return true;
    }
    if (slots[i] == key) return false;
  }
}

// Doubles the table in place: realloc extends a large block without copying it (the system maps
// it anew), so old and new tables are never held together. The pairs then move to their new
// homes inside the one block; `placed` tells a pair already moved from one still waiting.
void EqualGroup::grow() {
  const std::size_t old_capacity = capacity_;
  const std::size_t capacity = old_capacity * 2;
  auto* slots =
      static_cast<std::uint64_t*>(std::realloc(slots_.get(), capacity * sizeof(std::uint64_t)));
  if (slots == nullptr) checker::report_out_of_memory();
  (void)slots_.release();
  slots_.reset(slots);
  // Before the new half is first written, so that its pages can be large ones from the start.
  checker::advise_large_pages(slots, capacity * sizeof(std::uint64_t));
  std::fill(slots + old_capacity, slots + capacity, empty_key_);
  capacity_ = capacity;
  grow_at_ = grow_point(capacity);
  --shift_;

  // From the old table's last slot down: a pair's new home is twice its old one (or one more),
  // so going down, nearly every pair lands in a slot already passed and free, and the pass reads
  // and writes the table in order instead of along chains of displaced pairs, a cache miss each.
  // Only old slots can hold pairs still waiting.
  std::vector<bool> placed(capacity);
  const std::size_t mask = capacity - 1;
  for (std::size_t i = old_capacity; i-- > 0;) {
    if (slots[i] == empty_key_ || placed[i]) continue;
    std::uint64_t moving = std::exchange(slots[i], empty_key_);
    std::size_t j = home_of(moving);
    for (;;) {
      if (placed[j]) {
        j = (j + 1) & mask;
        continue;
      }
      placed[j] = true;
      if (slots[j] == empty_key_) {
        slots[j] = moving;
        break;
      }
      // A pair still waiting: this one takes its slot, and it moves on from its own home.
      std::swap(moving, slots[j]);
      j = home_of(moving);
    }
  }
}

}  // namespace cellcheck
