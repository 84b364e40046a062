#include "cellcheck/equal_group.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "cellcheck/group_hash.h"

namespace cellcheck {
namespace {

TEST(EqualGroupTest, FindsRepeatsAcrossGrowthAndForgetsOnClear) {
  EqualGroup group;
  group.start(0x5EC2E7);
  for (std::int32_t i = 0; i < 20000; ++i) {
    ASSERT_TRUE(group.insert({i * 65536, -i})) << i;
  }
  EXPECT_EQ(group.size(), 20000u);
  EXPECT_FALSE(group.insert({0, 0}));
  EXPECT_FALSE(group.insert({19999 * 65536, -19999}));
  EXPECT_FALSE(group.contains({1, 0}));
  group.clear();
  EXPECT_EQ(group.size(), 0u);
  EXPECT_FALSE(group.contains({0, 0}));
  EXPECT_TRUE(group.insert({0, 0}));
  EXPECT_TRUE(group.insert({INT32_MIN, INT32_MAX}));
  EXPECT_FALSE(group.insert({INT32_MIN, INT32_MAX}));
}

// Groups of every size class, one after another in one set: a few pairs, more than the few whose
// slots are remembered, and enough to grow the table. Each must find exactly its own repeats.
TEST(EqualGroupTest, EverySizeOfGroupIsClearedWhole) {
  EqualGroup group;
  group.start(42);
  for (const int size : {1, 8, 9, 30, 45, 46, 1000, 3, 0, 5000, 2}) {
    SCOPED_TRACE(size);
    group.clear();
    for (int i = 0; i < size; ++i) ASSERT_TRUE(group.insert({i, size})) << i;
    for (int i = 0; i < size; ++i) ASSERT_FALSE(group.insert({i, size})) << i;
    EXPECT_FALSE(group.contains({size, size}));
    EXPECT_EQ(group.size(), static_cast<std::size_t>(size));
  }
}

// The pair whose key the table uses for a free slot is still a pair like any other.
TEST(EqualGroupTest, ThePairThatMarksFreeSlotsIsHeldToo) {
  for (const std::uint64_t secret : {0ULL, 1ULL, 0xFFFFFFFFFFFFFFFFULL, 0x0123456789ABCDEFULL}) {
    SCOPED_TRACE(secret);
    const std::uint64_t key = group_hash(~secret, secret);
    const CellPoint marker{static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32)),
                           static_cast<std::int32_t>(static_cast<std::uint32_t>(key))};
    EqualGroup group;
    group.start(secret);
    EXPECT_FALSE(group.contains(marker));
    EXPECT_TRUE(group.insert(marker));
    EXPECT_TRUE(group.insert({1, 2}));
    EXPECT_TRUE(group.contains(marker));
    EXPECT_FALSE(group.insert(marker));
    EXPECT_EQ(group.size(), 2u);
    group.clear();
    EXPECT_FALSE(group.contains(marker));
    EXPECT_TRUE(group.insert(marker));
  }
}

// The shapes a contestant can give a group of one distance: progressions in x or in y, grids,
// keys that differ in a bit or two. Held against std::set, across the table's growth.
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
    EqualGroup group;
    group.start(0x9E3779B97F4A7C15ULL);
    std::set<std::pair<std::int32_t, std::int32_t>> reference;
    for (const CellPoint& point : points) {
      ASSERT_EQ(group.insert(point), reference.insert({point.x, point.y}).second);
    }
    EXPECT_EQ(group.size(), reference.size());
  }
}

}  // namespace
}  // namespace cellcheck
