#include "tools/cellgen/cell_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "cellcheck/cell_distance.h"

namespace cellgen {
namespace {

struct Problem {
  std::int32_t cell_width, cell_height, radius, centre_x, centre_y;
};

using Cell = std::tuple<std::int64_t, std::int32_t, std::int32_t>;

// Every grid cell near the centre measured by the checker itself, which does not wrap for these
// small problems, kept when within the radius and sorted the way the stream promises.
std::vector<Cell> brute_force(const cellcheck::Grid& grid, std::int32_t radius) {
  std::vector<Cell> cells;
  const std::int32_t reach = std::abs(radius) + 2;
  const std::int32_t columns = reach / std::abs(grid.cell_width) + 2;
  const std::int32_t rows = reach / std::abs(grid.cell_height) + 2;
  for (std::int32_t i = -columns; i <= columns; ++i) {
    for (std::int32_t j = -rows; j <= rows; ++j) {
      const std::int32_t x = grid.centre_cell_x + i * grid.cell_width;
      const std::int32_t y = grid.centre_cell_y + j * grid.cell_height;
      const std::int32_t d = cellcheck::cell_distance(grid, x, y);
      if (d <= radius * radius) cells.emplace_back(d, x, y);
    }
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

TEST(CellStreamTest, StreamsExactlyTheCellsWithinTheRadiusInOrder) {
  const std::vector<Problem> problems = {
      {2, 3, 3, 5, 4},       {1, 1, 10, 0, 0},          {1, 1, 0, 0, 0},   {5, 5, 1, 2, 2},
      {3, 1, 40, -7, 11},    {7, 5, -30, 0, -1},        {-2, -3, 7, 5, 4}, {-1, 4, 9, -3, -8},
      {100, 100, 50, -1, 1}, {1, 2, 25, 32767, -32768},
  };
  for (const Problem& p : problems) {
    SCOPED_TRACE(testing::Message() << p.cell_width << " " << p.cell_height << " " << p.radius
                                    << " " << p.centre_x << " " << p.centre_y);
    const cellcheck::Grid grid =
        cellcheck::make_grid(p.cell_width, p.cell_height, p.centre_x, p.centre_y);
    const std::vector<Cell> expected = brute_force(grid, p.radius);
    CellStream stream(grid, p.radius);
    EXPECT_EQ(stream.count(), static_cast<std::int64_t>(expected.size()));
    std::vector<Cell> got;
    while (const auto cell = stream.next()) got.emplace_back(cell->distance, cell->x, cell->y);
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
}  // namespace cellgen
