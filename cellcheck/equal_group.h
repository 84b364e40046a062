// EqualGroup: the accepted pairs that share the current distance, a set with expected
// constant-time look-up whatever pairs a contestant chooses (its hashes are keyed anew in every
// run, group_hash.h). A group of up to 256 pairs lives in a small table of 512 slots inside the
// object, which a generation stamp empties at once; a larger one moves to a table of its own with
// 8-byte slots, at most 7 in 10 of them used, grown in place (fourfold below 1 MiB, twofold
// above), never beyond the table for the most pairs a group can hold (the pairs the run expects),
// and straight to that table once it is near: each growth moves every pair, and the last ones
// move nearly all of them. From 1 MiB on at most 23 bytes a pair just after a doubling, and never
// more than the run's own count of pairs needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "cellcheck/cell_distance.h"
#include "cellcheck/group_hash.h"

namespace cellcheck {

class EqualGroup final {
 public:
  // The most pairs the small table holds; one more moves the group to a large table.
  static constexpr std::size_t kSmallMost = 256;
  // The key that marks a free slot of the large table.
  static constexpr std::uint64_t kEmptyKey = 0;

  EqualGroup() = default;

  // No bound on a group's size but the count of pairs a run can have.
  static constexpr std::size_t kAnyCount = std::size_t{1} << 31;

  // Empties the group, which will never hold more than `most_pairs`. Its hashes are keyed from
  // `source` when the first pair comes, and the large table's when the first group outgrows the
  // small one, never before.
  void start(KeySource source, std::size_t most_pairs = kAnyCount);

  // Empties the group. At once for a small group; a large one gives its table back.
  void clear();

  // Adds `point`; false when it was already in the group. Running out of memory is reported as
  // a CheckerFailure and ends the run.
  bool insert(CellPoint point);

  bool contains(CellPoint point) const;

  // A batch of pairs for insert_batch: pair i's key (group_key), its small-table hash
  // (small_hash().of(pair)) and its distance.
  struct Batch {
    const std::uint64_t* keys;
    const std::uint32_t* hashes;
    const std::int32_t* distances;
  };

  // The small table's hash, for a batch's hashes; keyed now if it was not yet.
  const SmallHash& small_hash() {
    if (!keyed_) draw_small_hash();
    return small_hash_;
  }

  // Adds the batch's pairs from `from` to `to`, in order, as insert would one by one, where `last`
  // is the distance of the group so far: a pair at another distance first empties the group (the
  // distances never decrease), and `last` follows. Returns the first i whose pair was already in
  // the group, or `to`.
  std::size_t insert_batch(const Batch& batch, std::size_t from, std::size_t to,
                           std::int32_t& last);

  // Whether the group is in a large table.
  bool in_large_table() const { return static_cast<bool>(large_); }

  std::size_t size() const {
    return large_ ? in_large_ + (holds_empty_key_ ? 1 : 0) : small_count_;
  }

  // The slots of the large table that holds `count` pairs without growing: the one a group of a
  // run that expects `count` pairs ends in when it holds them all (for a bench that aims at it).
  static constexpr std::size_t large_slots_for(std::size_t count) {
    std::size_t slots = kFirstLargeSlots;
    while (std::min(count, kAnyCount) >= grow_point(slots)) slots *= 2;
    return slots;
  }

  // The large table's slots now; 0 for a group in the small table.
  std::size_t large_slots() const { return large_.capacity(); }

 private:
  static constexpr unsigned kSmallBits = 9;
  static constexpr std::size_t kSmallSlots = std::size_t{1} << kSmallBits;
  static constexpr std::size_t kFirstLargeSlots = 4 * kSmallMost;
  // At most 7 in 10 slots used: probes stay a few slots long, and at 8 bytes a slot the table
  // stays within 23 bytes a pair even just after it has doubled.
  static constexpr std::size_t grow_point(std::size_t slots) { return slots / 10 * 7 + 1; }
  // The slots the large table grows to from `slots`: below 1 MiB four times over, saving passes
  // that move its pairs; above, twice, so that a large group's table stays within 23 bytes a
  // pair; the final table at once where it is at most four times away or twice that growth (one
  // more growth would move nearly every pair again), and never beyond it. Growing faster still
  // saves more passes, but a contestant could then end group after group just past a growth
  // point, each with a table many times its size to clear.
  std::size_t grown_slots(std::size_t slots) const {
    std::size_t grown = slots * (slots < (std::size_t{1} << 17) ? 4 : 2);
    if (final_slots_ <= 4 * slots || final_slots_ <= 2 * grown) grown = final_slots_;
    return std::max(grown, 2 * slots);
  }

  // The large table's slots, in memory for large tables (large_pages.h).
  class LargeTable final {
   public:
    LargeTable() = default;
    LargeTable(const LargeTable&) = delete;
    LargeTable& operator=(const LargeTable&) = delete;
    LargeTable(LargeTable&& other) noexcept { swap(other); }
    LargeTable& operator=(LargeTable&& other) noexcept {
      swap(other);
      return *this;
    }
    ~LargeTable() { reset(); }
    // `capacity` slots, all free; a shortage of memory is reported and ends the run.
    void allocate(std::size_t capacity);
    // `capacity` slots, more than now, the old ones kept at the start, the new ones free.
    void grow(std::size_t capacity);
    void reset();
    std::uint64_t* get() const { return slots_; }
    std::size_t capacity() const { return capacity_; }
    explicit operator bool() const { return slots_ != nullptr; }

   private:
    void swap(LargeTable& other) noexcept {
      std::swap(slots_, other.slots_);
      std::swap(capacity_, other.capacity_);
    }
    std::uint64_t* slots_ = nullptr;
    std::size_t capacity_ = 0;
  };

  void draw_small_hash() {
    small_hash_.draw(source_);
    keyed_ = true;
  }
  // Where and why a batch's insertion into one table stopped.
  enum class BatchStop : std::uint8_t { End, Repeat, Full, NewGroup };
  struct BatchEnd {
    std::size_t at;
    BatchStop why;
  };
  // The check's inner loop, kept out of its caller, whose values would otherwise crowd its
  // registers.
  [[gnu::noinline]] BatchEnd insert_small_batch(const Batch& batch, std::size_t from,
                                                std::size_t to, std::int32_t& last);
  BatchEnd insert_large_batch(const Batch& batch, std::size_t from, std::size_t to,
                              std::int32_t last);
  bool insert_large(std::uint64_t key);
  bool insert_large_key(std::uint64_t key, std::uint32_t hash);
  bool move_to_large_table(std::uint64_t key);
  void allocate_large_table(std::size_t slots);
  void grow_large_table();
  std::size_t large_home(std::uint64_t key) const {
    return static_cast<std::size_t>((*tabulation_)(key) >> large_shift_);
  }

  KeySource source_ = nullptr;
  bool keyed_ = false;
  std::size_t final_slots_ = large_slots_for(kAnyCount);  // large_slots_for(the most pairs)

  // The small table: open addressing with linear probing, every slot of another stamp free.
  SmallHash small_hash_;
  std::uint32_t stamp_ = 1;
  std::uint32_t small_count_ = 0;
  // Slot i is free unless small_stamps_[i] is the group's stamp; it then holds small_keys_[i].
  alignas(64) std::array<std::uint32_t, kSmallSlots> small_stamps_{};
  alignas(64) std::array<std::uint64_t, kSmallSlots> small_keys_{};

  // The large table: open addressing with linear probing; a slot holding kEmptyKey is free, so
  // that fresh memory, all zero, is a free table with no pass over it. The one pair whose key it
  // is, (0, 0), is held in holds_empty_key_ instead: it costs no probe, so it is no key to aim at.
  std::unique_ptr<TabulationHash> tabulation_;
  LargeTable large_;
  std::size_t grow_at_ = 0;  // the table grows before it holds this many pairs
  std::size_t in_large_ = 0;
  unsigned large_shift_ = 32;  // 32 - log2(capacity): the hash's top bits pick the home slot
  bool holds_empty_key_ = false;
};

// Implementation details follow: insertion into the small table is the check's inner loop.

inline bool EqualGroup::insert(CellPoint point) {
  const std::uint64_t key = group_key(point);
  if (large_) return insert_large(key);
  if (!keyed_) draw_small_hash();
  for (std::uint32_t i = small_hash_.home(point, kSmallBits);; i = (i + 1) & (kSmallSlots - 1)) {
    if (small_stamps_[i] != stamp_) {
      if (small_count_ == kSmallMost) return move_to_large_table(key);
      small_stamps_[i] = stamp_;
      small_keys_[i] = key;
      ++small_count_;
      return true;
    }
    if (small_keys_[i] == key) return false;
  }
}

}  // namespace cellcheck
