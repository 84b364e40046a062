#include "cellcheck/equal_group.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "framework/input/memory_reserve.h"
#include "framework/platform/large_pages.h"

namespace cellcheck {

void EqualGroup::start(KeySource source, std::size_t most_pairs) {
  source_ = source;
  final_slots_ = large_slots_for(most_pairs);
  keyed_ = false;
  large_.reset();
  small_stamps_.fill(0);
  stamp_ = 1;
  small_count_ = 0;
  in_large_ = 0;
  holds_empty_key_ = false;
}

void EqualGroup::clear() {
  if (large_) large_.reset();
  small_count_ = 0;
  // A new stamp frees every slot at once; should the stamps ever wrap, they start over.
  if (++stamp_ == 0) {
    small_stamps_.fill(0);
    stamp_ = 1;
  }
}

bool EqualGroup::contains(CellPoint point) const {
  const std::uint64_t key = group_key(point);
  if (!large_) {
    if (!keyed_) return false;
    for (std::uint32_t i = small_hash_.home(point, kSmallBits);; i = (i + 1) & (kSmallSlots - 1)) {
      if (small_stamps_[i] != stamp_) return false;
      if (small_keys_[i] == key) return true;
    }
  }
  if (key == kEmptyKey) return holds_empty_key_;
  const std::size_t mask = large_.capacity() - 1;
  for (std::size_t i = large_home(key);; i = (i + 1) & mask) {
    const std::uint64_t slot = large_.get()[i];
    if (slot == key) return true;
    if (slot == kEmptyKey) return false;
  }
}

// A free slot holds 0, which fresh memory holds already: a new table, or a table's new half, needs
// no pass to be free.
void EqualGroup::LargeTable::allocate(std::size_t capacity) {
  reset();
  slots_ =
      static_cast<std::uint64_t*>(checker::allocate_large_block(capacity * sizeof(std::uint64_t)));
  if (slots_ == nullptr) checker::report_out_of_memory();
  capacity_ = capacity;
}

void EqualGroup::LargeTable::grow(std::size_t capacity) {
  auto* const grown = static_cast<std::uint64_t*>(checker::grow_large_block(
      slots_, capacity_ * sizeof(std::uint64_t), capacity * sizeof(std::uint64_t)));
  if (grown == nullptr) checker::report_out_of_memory();
  slots_ = grown;
  capacity_ = capacity;
}

void EqualGroup::LargeTable::reset() {
  checker::free_large_block(slots_, capacity_ * sizeof(std::uint64_t));
  slots_ = nullptr;
  capacity_ = 0;
}

void EqualGroup::allocate_large_table(std::size_t slots) {
  large_.allocate(slots);
  grow_at_ = grow_point(slots);
  large_shift_ = 32 - static_cast<unsigned>(__builtin_ctzll(slots));
  in_large_ = 0;
  holds_empty_key_ = false;
}

// The group has outgrown the small table: the first time, the large table's hash is keyed; then
// the group's pairs move over, and `point` joins them.
bool EqualGroup::move_to_large_table(std::uint64_t key) {
  if (tabulation_ == nullptr) {
    // A failed allocation reports the shortage through the new-handler (memory_reserve.h).
    tabulation_ = std::make_unique<TabulationHash>();
    tabulation_->fill(source_);
  }
  allocate_large_table(kFirstLargeSlots);
  for (std::size_t i = 0; i < kSmallSlots; ++i) {
    if (small_stamps_[i] == stamp_) (void)insert_large(small_keys_[i]);
  }
  return insert_large(key);
}

std::size_t EqualGroup::insert_batch(const Batch& batch, std::size_t from, std::size_t to,
                                     std::int32_t& last) {
  if (from < to && !keyed_) draw_small_hash();
  std::size_t i = from;
  for (;;) {
    if (!large_) {
      const BatchEnd end = insert_small_batch(batch, i, to, last);
      if (end.why != BatchStop::Full) return end.at;
      // A pair that is no repeat and does not fit: the group moves to a large table with it.
      (void)move_to_large_table(batch.keys[end.at]);
      i = end.at + 1;
    } else {
      const BatchEnd end = insert_large_batch(batch, i, to, last);
      if (end.why != BatchStop::NewGroup) return end.at;
      clear();
      last = batch.distances[end.at];
      i = end.at;
    }
  }
}

// The group's state in locals, so that the stores to the table cannot make the compiler reload
// it for every pair. Which pairs start a new group is found first, for a stretch of pairs at a
// time, in a loop of compares the compiler makes vector code of: outputs change distance every
// few pairs in no pattern a branch predictor learns, so the group moves on without a branch, and
// the loop over the table then only adds.
EqualGroup::BatchEnd EqualGroup::insert_small_batch(const Batch& batch, std::size_t from,
                                                    std::size_t to, std::int32_t& last) {
  constexpr std::size_t kStretch = 256;
  alignas(32) std::uint32_t fresh[kStretch];
  std::uint32_t stamp = stamp_;
  std::uint32_t count = small_count_;
  BatchEnd end{to, BatchStop::End};
  for (std::size_t start = from; start < to && end.why == BatchStop::End; start += kStretch) {
    const std::size_t stop = std::min(to, start + kStretch);
    const std::int32_t* const distances = batch.distances + start;
    fresh[0] = distances[0] != last ? 1u : 0u;
    for (std::size_t i = 1; i < stop - start; ++i) {
      fresh[i] = distances[i] != distances[i - 1] ? 1u : 0u;
    }
    std::size_t i = start;
    for (; i < stop; ++i) {
      const std::uint32_t starts = fresh[i - start];
      count &= starts - 1u;
      stamp += starts;
      if (stamp == 0) [[unlikely]] {
        small_stamps_.fill(0);
        stamp = 1;
      }
      const std::uint64_t key = batch.keys[i];
      std::uint32_t home = batch.hashes[i] >> (32 - kSmallBits);
      bool repeated = false;
      while (small_stamps_[home] == stamp) [[unlikely]] {
          if (small_keys_[home] == key) {
            repeated = true;
            break;
          }
          home = (home + 1) & (kSmallSlots - 1);
        }
      if (repeated || count == kSmallMost) [[unlikely]] {
        end = {i, repeated ? BatchStop::Repeat : BatchStop::Full};
        break;
      }
      small_stamps_[home] = stamp;
      small_keys_[home] = key;
      ++count;
    }
    // The distance of the group the stretch leaves, or of the pair it stopped at.
    last = batch.distances[std::min(i, stop - 1)];
  }
  stamp_ = stamp;
  small_count_ = count;
  return end;
}

// The large table's look-ups prefetched some pairs ahead: each pair's hash is computed once, when
// its slot is prefetched, and kept until its turn.
EqualGroup::BatchEnd EqualGroup::insert_large_batch(const Batch& batch, std::size_t from,
                                                    std::size_t to, std::int32_t last) {
  constexpr std::size_t kAhead = 8;
  std::uint32_t hashes[kAhead];
  const TabulationHash& tabulation = *tabulation_;
  const auto hash_ahead = [&](std::size_t j) {
    const std::uint32_t hash = tabulation(batch.keys[j]);
    __builtin_prefetch(large_.get() + (hash >> large_shift_));
    hashes[j % kAhead] = hash;
  };
  for (std::size_t j = from; j < std::min(from + kAhead, to); ++j) hash_ahead(j);
  for (std::size_t i = from; i < to; ++i) {
    if (batch.distances[i] != last) return {i, BatchStop::NewGroup};
    const std::uint32_t hash = hashes[i % kAhead];
    if (i + kAhead < to) hash_ahead(i + kAhead);
    const std::uint64_t key = batch.keys[i];
    const bool added =
        key == kEmptyKey ? !std::exchange(holds_empty_key_, true) : insert_large_key(key, hash);
    if (!added) return {i, BatchStop::Repeat};
  }
  return {to, BatchStop::End};
}

bool EqualGroup::insert_large(std::uint64_t key) {
  if (key == kEmptyKey) return !std::exchange(holds_empty_key_, true);
  return insert_large_key(key, (*tabulation_)(key));
}

bool EqualGroup::insert_large_key(std::uint64_t key, std::uint32_t hash) {
  if (in_large_ + 1 >= grow_at_) grow_large_table();
  std::uint64_t* const slots = large_.get();
  const std::size_t mask = large_.capacity() - 1;
  for (std::size_t i = hash >> large_shift_;; i = (i + 1) & mask) {
    // A free slot first: a new pair is the common case, and it ends on the first compare.
    if (slots[i] == kEmptyKey) {
      slots[i] = key;
      ++in_large_;
      return true;
    }
    if (slots[i] == key) return false;
  }
}

// Grows the table in place (large_pages.h: the system maps the block anew rather than copy it),
// so old and new tables are never held together. The pairs then move to their new homes inside
// the one block.
void EqualGroup::grow_large_table() {
  const std::size_t old_capacity = large_.capacity();
  large_.grow(grown_slots(old_capacity));
  std::uint64_t* const slots = large_.get();
  const std::size_t capacity = large_.capacity();
  grow_at_ = grow_point(capacity);
  large_shift_ -= static_cast<unsigned>(__builtin_ctzll(capacity / old_capacity));

  // From the old table's last slot down: a pair's new home is its old one times the growth (or a
  // little more), so going down, nearly every pair lands above the slot being emptied, where every
  // slot is free or holds a pair already moved, and the pass reads and writes the table in order
  // instead of along chains of displaced pairs, a cache miss each. Only a pair whose new home is at
  // or below that slot (near the table's start, or wrapped round its end) can meet pairs still
  // waiting; `placed` marks the slots there that hold a moved pair.
  std::unique_ptr<std::uint64_t[]> placed = std::make_unique<std::uint64_t[]>(capacity / 64);
  const auto is_placed = [&](std::size_t slot) { return (placed[slot / 64] >> (slot % 64)) & 1u; };
  std::size_t marked_up_to = 0;  // no slot above holds a mark
  bool marked = false;
  const std::size_t mask = capacity - 1;
  // The pass walks the table downwards, reading at i and writing near i times the growth: both
  // ahead.
  const std::size_t growth = capacity / old_capacity;
  constexpr std::size_t kAhead = 64;
  for (std::size_t i = old_capacity; i-- > 0;) {
    if (i >= kAhead) {
      __builtin_prefetch(slots + i - kAhead);
      __builtin_prefetch(slots + growth * (i - kAhead), 1);
    }
    if (slots[i] == kEmptyKey || (marked && i <= marked_up_to && is_placed(i) != 0)) continue;
    std::uint64_t moving = std::exchange(slots[i], kEmptyKey);
    std::size_t j = large_home(moving);
    for (;;) {
      if (j > i) {
        if (slots[j] == kEmptyKey) {
          slots[j] = moving;
          break;
        }
        j = (j + 1) & mask;
        continue;
      }
      if (is_placed(j) != 0) {
        j = (j + 1) & mask;
        continue;
      }
      placed[j / 64] |= std::uint64_t{1} << (j % 64);
      marked = true;
      marked_up_to = std::max(marked_up_to, j);
      if (slots[j] == kEmptyKey) {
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
