#include "cellcheck/equal_group.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "framework/input/memory_reserve.h"
#include "framework/platform/large_pages.h"

namespace cellcheck {

void EqualGroup::start(KeySource source) {
  source_ = source;
  keyed_ = false;
  large_.reset();
  small_.fill({});
  stamp_ = 1;
  small_count_ = 0;
  in_large_ = 0;
  holds_empty_key_ = false;
}

void EqualGroup::clear() {
  if (large_ != nullptr) large_.reset();
  small_count_ = 0;
  // A new stamp frees every slot at once; should the stamps ever wrap, they start over.
  if (++stamp_ == 0) {
    small_.fill({});
    stamp_ = 1;
  }
}

bool EqualGroup::contains(CellPoint point) const {
  const std::uint64_t key = group_key(point);
  if (large_ == nullptr) {
    if (!keyed_) return false;
    for (std::uint32_t i = small_hash_.home(point, kSmallBits);; i = (i + 1) & (kSmallSlots - 1)) {
      const SmallSlot& slot = small_[i];
      if (slot.stamp != stamp_) return false;
      if (slot.key == key) return true;
    }
  }
  if (key == empty_key_) return holds_empty_key_;
  const std::size_t mask = large_capacity_ - 1;
  for (std::size_t i = large_home(key);; i = (i + 1) & mask) {
    const std::uint64_t slot = large_.get()[i];
    if (slot == key) return true;
    if (slot == empty_key_) return false;
  }
}

void EqualGroup::allocate_large_table(std::size_t slots) {
  large_.reset(static_cast<std::uint64_t*>(std::malloc(slots * sizeof(std::uint64_t))));
  if (large_ == nullptr) checker::report_out_of_memory();
  std::fill_n(large_.get(), slots, empty_key_);
  large_capacity_ = slots;
  grow_at_ = grow_point(slots);
  large_shift_ = 32 - static_cast<unsigned>(__builtin_ctzll(slots));
  in_large_ = 0;
  holds_empty_key_ = false;
}

// The group has outgrown the small table: the first time, the large table's hash is keyed; then
// the group's pairs move over, and `point` joins them.
bool EqualGroup::move_to_large_table(CellPoint point) {
  if (tabulation_ == nullptr) {
    // A failed allocation reports the shortage through the new-handler (memory_reserve.h).
    tabulation_ = std::make_unique<TabulationHash>();
    tabulation_->fill(source_);
    // Any fixed value would be a key a contestant could write; one drawn at random is not.
    empty_key_ = source_();
  }
  allocate_large_table(kFirstLargeSlots);
  for (const SmallSlot& slot : small_) {
    if (slot.stamp != stamp_) continue;
    const CellPoint held{static_cast<std::int32_t>(static_cast<std::uint32_t>(slot.key >> 32)),
                         static_cast<std::int32_t>(static_cast<std::uint32_t>(slot.key))};
    (void)insert_large(held);
  }
  return insert_large(point);
}

std::size_t EqualGroup::insert_batch(const std::int32_t* xs, const std::int32_t* ys,
                                     const std::int32_t* distances, std::size_t from,
                                     std::size_t to, std::int32_t& last) {
  if (from < to && !keyed_) draw_small_hash();
  std::size_t i = from;
  for (;;) {
    if (large_ == nullptr) {
      const BatchEnd end = insert_small_batch(xs, ys, distances, i, to, last);
      if (end.why != BatchStop::Full) return end.at;
      // A pair that is no repeat and does not fit: the group moves to a large table with it.
      (void)move_to_large_table({xs[end.at], ys[end.at]});
      i = end.at + 1;
    } else {
      const BatchEnd end = insert_large_batch(xs, ys, distances, i, to, last);
      if (end.why != BatchStop::NewGroup) return end.at;
      clear();
      last = distances[end.at];
      i = end.at;
    }
  }
}

// The group's state in locals, so that the stores to the table cannot make the compiler reload
// it for every pair.
EqualGroup::BatchEnd EqualGroup::insert_small_batch(const std::int32_t* xs, const std::int32_t* ys,
                                                    const std::int32_t* distances, std::size_t from,
                                                    std::size_t to, std::int32_t& last) {
  const SmallHash hash = small_hash_;
  std::uint32_t stamp = stamp_;
  std::uint32_t count = small_count_;
  std::int32_t distance = last;
  BatchEnd end{to, BatchStop::End};
  for (std::size_t i = from; i < to; ++i) {
    if (distances[i] != distance) {
      distance = distances[i];
      count = 0;
      if (++stamp == 0) {
        small_.fill({});
        stamp = 1;
      }
    }
    const CellPoint point{xs[i], ys[i]};
    const std::uint64_t key = group_key(point);
    std::uint32_t home = hash.home(point, kSmallBits);
    bool repeated = false;
    while (small_[home].stamp == stamp) {
      if (small_[home].key == key) {
        repeated = true;
        break;
      }
      home = (home + 1) & (kSmallSlots - 1);
    }
    if (repeated || count == kSmallMost) {
      end = {i, repeated ? BatchStop::Repeat : BatchStop::Full};
      break;
    }
    small_[home] = {key, stamp};
    ++count;
  }
  stamp_ = stamp;
  small_count_ = count;
  last = distance;
  return end;
}

bool EqualGroup::insert_large(CellPoint point) {
  const std::uint64_t key = group_key(point);
  if (key == empty_key_) return !std::exchange(holds_empty_key_, true);
  return insert_large_key(key, (*tabulation_)(key));
}

// The large table's look-ups prefetched some pairs ahead: each pair's hash is computed once, when
// its slot is prefetched, and kept until its turn.
EqualGroup::BatchEnd EqualGroup::insert_large_batch(const std::int32_t* xs, const std::int32_t* ys,
                                                    const std::int32_t* distances, std::size_t from,
                                                    std::size_t to, std::int32_t last) {
  constexpr std::size_t kAhead = 8;
  std::uint32_t hashes[kAhead];
  const auto hash_ahead = [&](std::size_t j) {
    const std::uint32_t hash = (*tabulation_)(group_key({xs[j], ys[j]}));
    __builtin_prefetch(large_.get() + (hash >> large_shift_));
    hashes[j % kAhead] = hash;
  };
  for (std::size_t j = from; j < std::min(from + kAhead, to); ++j) hash_ahead(j);
  for (std::size_t i = from; i < to; ++i) {
    if (distances[i] != last) return {i, BatchStop::NewGroup};
    const std::uint32_t hash = hashes[i % kAhead];
    if (i + kAhead < to) hash_ahead(i + kAhead);
    const std::uint64_t key = group_key({xs[i], ys[i]});
    const bool added =
        key == empty_key_ ? !std::exchange(holds_empty_key_, true) : insert_large_key(key, hash);
    if (!added) return {i, BatchStop::Repeat};
  }
  return {to, BatchStop::End};
}

bool EqualGroup::insert_large_key(std::uint64_t key, std::uint32_t hash) {
  if (in_large_ + 1 >= grow_at_) grow_large_table();
  std::uint64_t* const slots = large_.get();
  const std::size_t mask = large_capacity_ - 1;
  for (std::size_t i = hash >> large_shift_;; i = (i + 1) & mask) {
    // A free slot first: a new pair is the common case, and it ends on the first compare.
    if (slots[i] == empty_key_) {
      slots[i] = key;
      ++in_large_;
      return true;
    }
    if (slots[i] == key) return false;
  }
}

// Doubles the table in place: realloc extends a large block without copying it (the system maps
// it anew), so old and new tables are never held together. The pairs then move to their new
// homes inside the one block; `placed` tells a pair already moved from one still waiting.
void EqualGroup::grow_large_table() {
  const std::size_t old_capacity = large_capacity_;
  const std::size_t capacity = old_capacity * 2;
  auto* slots =
      static_cast<std::uint64_t*>(std::realloc(large_.get(), capacity * sizeof(std::uint64_t)));
  if (slots == nullptr) checker::report_out_of_memory();
  (void)large_.release();
  large_.reset(slots);
  // Before the new half is first written, so that its pages can be large ones from the start.
  checker::advise_large_pages(slots, capacity * sizeof(std::uint64_t));
  std::fill(slots + old_capacity, slots + capacity, empty_key_);
  large_capacity_ = capacity;
  grow_at_ = grow_point(capacity);
  --large_shift_;

  // From the old table's last slot down: a pair's new home is twice its old one (or one more),
  // so going down, nearly every pair lands in a slot already passed and free, and the pass reads
  // and writes the table in order instead of along chains of displaced pairs, a cache miss each.
  // Only old slots can hold pairs still waiting.
  std::vector<bool> placed(capacity);
  const std::size_t mask = capacity - 1;
  for (std::size_t i = old_capacity; i-- > 0;) {
    if (slots[i] == empty_key_ || placed[i]) continue;
    std::uint64_t moving = std::exchange(slots[i], empty_key_);
    std::size_t j = large_home(moving);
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
      j = large_home(moving);
    }
  }
}

}  // namespace cellcheck
