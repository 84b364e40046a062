#include "cellcheck/cell_distance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cellcheck/check_state.h"

namespace cellcheck {
namespace {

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
    const Grid grid = make_grid(row.width, row.height, row.x, row.y);
    EXPECT_EQ(grid.centre_cell_x, row.cell_x);
    EXPECT_EQ(grid.centre_cell_y, row.cell_y);
  }
}

struct DistanceCase {
  std::int32_t x, y;
  std::int32_t distance;
};

TEST(CellDistanceTest, NearestPointOfTheCell) {
  const Grid grid = make_grid(2, 3, 5, 4);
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
    EXPECT_EQ(cell_distance(grid, row.x, row.y), row.distance);
  }
}

TEST(CellDistanceTest, NegativeCentresAndSizes) {
  const Grid negative_centre = make_grid(2, 2, -3, -3);  // centre cell (-4, -4)
  EXPECT_EQ(cell_distance(negative_centre, -4, -4), 0);
  EXPECT_EQ(cell_distance(negative_centre, -2, -4), 1);
  EXPECT_EQ(cell_distance(negative_centre, -6, -6), 2);
  const Grid negative_sizes =
      make_grid(-2, -3, 5, 4);  // centre cell (4, 3); corners step down-left
  EXPECT_EQ(cell_distance(negative_sizes, 4, 3), 0);
  EXPECT_EQ(cell_distance(negative_sizes, 8, 9), 5);  // nearest of (8, 9), (6, 9), (6, 6), (8, 6)
  EXPECT_EQ(cell_distance(negative_sizes, 4, 9), 4);  // centre's column: nearer edge y = 6
}

TEST(CellDistanceTest, SquaresWrapAroundInThirtyTwoBits) {
  const Grid grid = make_grid(1, 1, 0, 0);
  // 46341² exceeds 2^31: the corner square wraps negative.
  EXPECT_LT(cell_distance(grid, 46341, 5), 0);
  EXPECT_EQ(cell_distance(grid, 46341, 46341), 9266);  // two wrapped squares sum back past 2^32
  EXPECT_EQ(point_distance(grid, 65536, 0), 0);
  // (2^16 + 3)² keeps 6·2^16 + 9.
  EXPECT_EQ(point_distance(grid, 65536 + 3, 4), 6 * 65536 + 9 + 16);
  EXPECT_EQ(cell_distance(grid, INT32_MAX, INT32_MAX), cell_distance(grid, INT32_MAX, INT32_MAX));
}

struct CornerCase {
  std::int32_t width, height, x, y;
  bool corner;
};

TEST(CellDistanceTest, GridCornersAreMultiplesOfTheCellSize) {
  const std::vector<CornerCase> cases = {
      {2, 3, 4, 3, true},
      {2, 3, 0, 0, true},
      {2, 3, 5, 3, false},
      {2, 3, 4, 4, false},
      {2, 3, -4, -3, true},
      {2, 3, -1, -3, false},
      {-2, -3, 4, -6, true},
      {32767, 1, -65534, 7, true},
      {1, 1, INT32_MIN, INT32_MAX, true},
      {-1, -1, INT32_MIN, INT32_MIN, true},  // no quotient that overflows
      {-32768, 2, INT32_MIN, INT32_MIN, true},
  };
  for (const CornerCase& row : cases) {
    SCOPED_TRACE(testing::Message()
                 << row.width << "x" << row.height << " at " << row.x << "," << row.y);
    EXPECT_EQ(is_grid_corner(make_grid(row.width, row.height, 0, 0), {row.x, row.y}), row.corner);
  }
}

// The check's own measure is the pure one over the record's grid.
TEST(CellDistanceTest, TheChecksMeasureUsesTheRecordsGrid) {
  check_state.grid = Grid{2, 3, 5, 4};
  locate_centre_cell();
  EXPECT_EQ(check_state.grid.centre_cell_x, 4);
  EXPECT_EQ(check_state.grid.centre_cell_y, 3);
  EXPECT_EQ(cell_distance(0, 0), 10);
  EXPECT_EQ(point_distance(6, 6), 5);
}

}  // namespace
}  // namespace cellcheck
