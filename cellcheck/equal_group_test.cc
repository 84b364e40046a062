#include "cellcheck/equal_group.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace cellcheck {
namespace {

TEST(EqualGroupTest, FindsRepeatsAcrossGrowthAndForgetsOnClear) {
  EqualGroup group;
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

}  // namespace
}  // namespace cellcheck
