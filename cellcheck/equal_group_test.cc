#include "cellcheck/equal_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "cellcheck/group_hash.h"

namespace cellcheck {

namespace {

// Key sources for the tests: every draw gives `drawn_key`; `draws` counts them.
std::uint64_t drawn_key = 0;
int draws = 0;
std::uint64_t draw_fixed_key() {
  ++draws;
  return drawn_key;
}

EqualGroup started_group(std::uint64_t key) {
  drawn_key = key;
  EqualGroup group;
  group.start(draw_fixed_key);
  return group;
}

TEST(EqualGroupTest, FindsRepeatsAcrossGrowthAndForgetsOnClear) {
  EqualGroup group = started_group(0x5EC2E7);
  for (std::int32_t i = 0; i < 20000; ++i) {
    ASSERT_TRUE(group.insert({i * 65536, -i})) << i;
  }
  EXPECT_TRUE(group.in_large_table());
  EXPECT_EQ(group.size(), 20000u);
  EXPECT_FALSE(group.insert({0, 0}));
  EXPECT_FALSE(group.insert({19999 * 65536, -19999}));
  EXPECT_FALSE(group.contains({1, 0}));
  group.clear();
  EXPECT_FALSE(group.in_large_table());
  EXPECT_EQ(group.size(), 0u);
  EXPECT_FALSE(group.contains({0, 0}));
  EXPECT_TRUE(group.insert({0, 0}));
  EXPECT_TRUE(group.insert({INT32_MIN, INT32_MAX}));
  EXPECT_FALSE(group.insert({INT32_MIN, INT32_MAX}));
}

// Groups of every size class, one after another in one set: a few pairs, the most the small table
// holds and one more, and enough to grow the large table. Each must find exactly its own repeats.
TEST(EqualGroupTest, EverySizeOfGroupIsClearedWhole) {
  EqualGroup group = started_group(42);
  for (const int size : {1, 8, 9, 30, 255, 256, 257, 1000, 3, 0, 5000, 2, 256}) {
    SCOPED_TRACE(size);
    group.clear();
    for (int i = 0; i < size; ++i) ASSERT_TRUE(group.insert({i, size})) << i;
    for (int i = 0; i < size; ++i) ASSERT_FALSE(group.insert({i, size})) << i;
    for (int i = 0; i < size; ++i) ASSERT_TRUE(group.contains({i, size})) << i;
    EXPECT_FALSE(group.contains({size, size}));
    EXPECT_EQ(group.size(), static_cast<std::size_t>(size));
    EXPECT_EQ(group.in_large_table(), static_cast<std::size_t>(size) > EqualGroup::kSmallMost);
  }
}

// A group of a run that expects some count of pairs ends in the one table that holds them all,
// whatever way it grew there, and finds its repeats on the way; one that may grow without bound
// grows past it.
TEST(EqualGroupTest, AGroupGrowsNoFurtherThanTheRunsCountOfPairs) {
  for (const std::size_t most : {300u, 1000u, 5000u, 70000u, 200000u}) {
    SCOPED_TRACE(most);
    drawn_key = 11;
    EqualGroup group;
    group.start(draw_fixed_key, most);
    for (std::size_t i = 0; i < most; ++i) {
      const CellPoint point{static_cast<std::int32_t>(i), -7};
      ASSERT_TRUE(group.insert(point)) << i;
      if (i % 97 == 0) {
        ASSERT_FALSE(group.insert(point)) << i;
      }
    }
    EXPECT_EQ(group.large_slots(), EqualGroup::large_slots_for(most));
    EXPECT_LT(most, group.large_slots() / 10 * 7 + 1);
    EXPECT_EQ(group.size(), most);
  }
  EqualGroup unbounded = started_group(11);
  for (std::int32_t i = 0; i < 5000; ++i) ASSERT_TRUE(unbounded.insert({i, -7}));
  EXPECT_GT(unbounded.large_slots(), EqualGroup::large_slots_for(5000));
}

// No key is drawn before a group needs it: none for a run without pairs, one for the small
// table's hash at the first pair, and two more, the large table's, only when a group first
// outgrows the small table.
TEST(EqualGroupTest, KeysAreDrawnWhenFirstNeeded) {
  draws = 0;
  EqualGroup group = started_group(7);
  group.clear();
  EXPECT_EQ(draws, 0);
  EXPECT_TRUE(group.insert({1, 2}));
  EXPECT_EQ(draws, 1);
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(group.insert({i, 3}));
  EXPECT_EQ(draws, 3);
  group.clear();
  for (int i = 0; i < 300; ++i) EXPECT_TRUE(group.insert({i, 4}));
  EXPECT_EQ(draws, 3);
}

// The pair whose key the large table uses for a free slot, (0, 0), is still a pair like any other,
// whatever the keys.
TEST(EqualGroupTest, ThePairThatMarksFreeSlotsIsHeldToo) {
  static_assert(EqualGroup::kEmptyKey == 0);
  const CellPoint marker{0, 0};
  for (const std::uint64_t key : {0ULL, 1ULL, 0xFFFFFFFFFFFFFFFFULL, 0x0123456789ABCDEFULL}) {
    SCOPED_TRACE(key);
    EqualGroup group = started_group(key);
    EXPECT_FALSE(group.contains(marker));
    EXPECT_TRUE(group.insert(marker));
    for (std::int32_t i = 0; i < 300; ++i) EXPECT_TRUE(group.insert({3 * i + 5, -i - 9})) << i;
    ASSERT_TRUE(group.in_large_table());
    EXPECT_TRUE(group.contains(marker));
    EXPECT_FALSE(group.insert(marker));
    EXPECT_EQ(group.size(), 301u);
    group.clear();
    EXPECT_FALSE(group.contains(marker));
    EXPECT_TRUE(group.insert(marker));
    for (std::int32_t i = 0; i < 300; ++i) EXPECT_TRUE(group.insert({3 * i + 5, -i - 9})) << i;
    EXPECT_FALSE(group.insert(marker));
    EXPECT_EQ(group.size(), 301u);
  }
}

// The shapes a contestant can give a group of one distance: progressions in x or in y, grids,
// keys that differ in a bit or two. Held against std::set, in the small table and across the
// large table's growth.
TEST(EqualGroupTest, StructuredSetsAgreeWithASetOfPairs) {
  std::vector<std::pair<const char*, std::vector<CellPoint>>> shapes;
  std::vector<CellPoint> in_x, in_y, grid, few_bits;
  for (std::int32_t k = 0; k < 3000; ++k) {
    in_x.push_back({k * 65536, 7});
    in_y.push_back({-3, k * 65536});
    grid.push_back({(k % 60) * 65536, (k / 60) * 65536});
    few_bits.push_back({static_cast<std::int32_t>(1u << (k % 32)),
                        static_cast<std::int32_t>(1u << ((k / 32) % 32))});
  }
  shapes = {{"progression in x", in_x},
            {"progression in y", in_y},
            {"grid", grid},
            {"one bit in each coordinate", few_bits}};
  for (const auto& [name, points] : shapes) {
    SCOPED_TRACE(name);
    EqualGroup group = started_group(0x9E3779B97F4A7C15ULL);
    std::set<std::pair<std::int32_t, std::int32_t>> reference;
    for (const CellPoint& point : points) {
      ASSERT_EQ(group.insert(point), reference.insert({point.x, point.y}).second);
    }
    EXPECT_EQ(group.size(), reference.size());
  }
}

// A batch of pairs with their distances, added at once, ends as when added one by one, clearing
// at each new distance: groups of one pair, of the most the small table holds and one more, and
// large ones, with repeats at their start, inside and at their end. Each call stops at a repeat;
// the next goes on after it.
TEST(EqualGroupTest, ABatchEndsAsPairsAddedOneByOne) {
  std::vector<CellPoint> points;
  std::vector<std::int32_t> distances;
  std::int32_t distance = 0;
  for (const int size : {1, 3, 256, 257, 1, 600, 2, 256, 5000, 7}) {
    distance += 5;
    for (int i = 0; i < size; ++i) {
      points.push_back({i * 65536, distance});
      distances.push_back(distance);
      // Repeats of the pair before, and of the group's first pair.
      if (i % 97 == 1 || i == size - 1) {
        const CellPoint again = points[points.size() - 1 - static_cast<std::size_t>(i % 2)];
        points.push_back(again);
        distances.push_back(distance);
      }
    }
  }
  std::vector<std::uint64_t> keys;
  keys.reserve(points.size());
  for (const CellPoint& point : points) keys.push_back(group_key(point));
  for (const std::size_t step : {std::size_t{1}, std::size_t{8}, std::size_t{256}, points.size()}) {
    SCOPED_TRACE(step);
    EqualGroup batched = started_group(11);
    EqualGroup single = started_group(11);
    std::vector<std::uint32_t> hashes;
    hashes.reserve(points.size());
    for (const CellPoint& point : points) hashes.push_back(batched.small_hash().of(point));
    std::int32_t batched_last = 0;
    std::int32_t single_last = 0;
    std::size_t at = 0;
    while (at < points.size()) {
      const std::size_t to = std::min(at + step, points.size());
      const std::size_t stop = batched.insert_batch({keys.data(), hashes.data(), distances.data()},
                                                    at, to, batched_last);
      for (std::size_t i = at; i < stop; ++i) {
        if (distances[i] != single_last) {
          single.clear();
          single_last = distances[i];
        }
        ASSERT_TRUE(single.insert(points[i])) << i;
      }
      if (stop < to) {
        if (distances[stop] != single_last) {
          single.clear();
          single_last = distances[stop];
        }
        ASSERT_FALSE(single.insert(points[stop])) << stop;
      }
      ASSERT_EQ(batched.size(), single.size()) << stop;
      ASSERT_EQ(batched_last, single_last) << stop;
      ASSERT_EQ(batched.in_large_table(), single.in_large_table()) << stop;
      at = stop < to ? stop + 1 : to;
    }
  }
}

// The large table's hash: different tables for different keys, every byte of the key counting.
TEST(TabulationHashTest, EveryByteOfTheKeyCounts) {
  drawn_key = 1;
  TabulationHash one;
  one.fill(draw_fixed_key);
  drawn_key = 2;
  TabulationHash two;
  two.fill(draw_fixed_key);
  EXPECT_NE(one(0), two(0));
  for (int byte = 0; byte < 8; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_NE(one(0), one(std::uint64_t{1} << (8 * byte)));
    EXPECT_NE(one(std::uint64_t{0x55} << (8 * byte)), one(std::uint64_t{0xAA} << (8 * byte)));
  }
}

}  // namespace
}  // namespace cellcheck
