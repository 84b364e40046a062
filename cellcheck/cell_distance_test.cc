#include "cellcheck/cell_distance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cellcheck/equal_group.h"

namespace checker {
namespace {

void set_grid(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y) {
  cell_width = width;
  cell_height = height;
  centre_x = x;
  centre_y = y;
  locate_centre_cell();
}

struct CentreCase {
  std::int32_t width, height, x, y;
  std::int32_t cell_x, cell_y;
};

TEST(CellDistanceTest, CentreCellIsTheContainingCell) {
  const std::vector<CentreCase> cases = {
      {2, 3, 5, 4, 4, 3},
      {2, 2, -4, 0, -4, 0},
      {2, 2, -3, 0, -4, 0},
      {2, 2, -1, -1, -2, -2},
      {1, 1, -7, 7, -7, 7},
      {5, 5, 0, 0, 0, 0},
      // Negative sizes take the steps as written, whatever corner that names.
      {-2, -3, 5, 4, 4, 3},
      {-2, 3, -5, 4, -2, 3},
      {32767, 1, -32768, 0, -65534, 0},
  };
  for (const CentreCase& row : cases) {
    SCOPED_TRACE(testing::Message()
                 << row.width << "x" << row.height << " at " << row.x << "," << row.y);
    set_grid(row.width, row.height, row.x, row.y);
    EXPECT_EQ(centre_cell_x, row.cell_x);
    EXPECT_EQ(centre_cell_y, row.cell_y);
  }
}

struct DistanceCase {
  std::int32_t x, y;
  std::int32_t distance;
};

TEST(CellDistanceTest, NearestPointOfTheCell) {
  set_grid(2, 3, 5, 4);
  const std::vector<DistanceCase> cases = {
      {4, 3, 0},   // own cell
      {4, 6, 4},   // centre's column, edge y = 6
      {4, 0, 1},   // centre's column, edge y = 3
      {6, 3, 1},   // centre's row, edge x = 6
      {2, 3, 1},   // centre's row, edge x = 4
      {6, 6, 5},   // corner (6, 6)
      {0, 0, 10},  // corner (2, 3)
      {5, 5, 1},   // not a grid corner: measured by the same steps
  };
  for (const DistanceCase& row : cases) {
    SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
    EXPECT_EQ(cell_distance(row.x, row.y), row.distance);
  }
}

TEST(CellDistanceTest, NegativeCentresAndSizes) {
  set_grid(2, 2, -3, -3);  // centre cell (-4, -4)
  EXPECT_EQ(cell_distance(-4, -4), 0);
  EXPECT_EQ(cell_distance(-2, -4), 1);
  EXPECT_EQ(cell_distance(-6, -6), 2);
  set_grid(-2, -3, 5, 4);  // centre cell (4, 3); the corners step down-left
  EXPECT_EQ(cell_distance(4, 3), 0);
  EXPECT_EQ(cell_distance(8, 9), 5);  // nearest of (8, 9), (6, 9), (6, 6), (8, 6)
  EXPECT_EQ(cell_distance(4, 9), 4);  // centre's column: nearer edge y = 6
}

TEST(CellDistanceTest, SquaresWrapAroundInThirtyTwoBits) {
  set_grid(1, 1, 0, 0);
  // 46341² exceeds 2^31: the corner square wraps negative.
  EXPECT_LT(cell_distance(46341, 5), 0);
  EXPECT_EQ(cell_distance(46341, 46341), 9266);  // two wrapped squares sum back past 2^32
  EXPECT_EQ(point_distance(65536, 0), 0);
  EXPECT_EQ(point_distance(65536 + 3, 4), 6 * 65536 + 9 + 16);  // (2^16 + 3)² keeps 6·2^16 + 9
  EXPECT_EQ(cell_distance(INT32_MAX, INT32_MAX), cell_distance(INT32_MAX, INT32_MAX));
}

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
}  // namespace checker
