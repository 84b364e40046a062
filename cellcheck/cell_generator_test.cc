#include "cellcheck/cell_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "cellcheck/cell_distance.h"

namespace checker {
namespace {

// Every grid cell near the centre measured by the checker itself, which does not wrap for these
// small problems, kept when within the radius and sorted the way the stream promises.
std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t>> brute_force(const Problem& p) {
  cell_width = p.cell_width;
  cell_height = p.cell_height;
  centre_x = p.centre_x;
  centre_y = p.centre_y;
  locate_centre_cell();
  std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t>> cells;
  const std::int32_t reach = std::abs(p.radius) + 2;
  for (std::int32_t i = -reach / std::abs(p.cell_width) - 2;
       i <= reach / std::abs(p.cell_width) + 2; ++i) {
    for (std::int32_t j = -reach / std::abs(p.cell_height) - 2;
         j <= reach / std::abs(p.cell_height) + 2; ++j) {
      const std::int32_t x = centre_cell_x + i * p.cell_width;
      const std::int32_t y = centre_cell_y + j * p.cell_height;
      const std::int32_t d = cell_distance(x, y);
      if (d <= p.radius * p.radius) cells.emplace_back(d, x, y);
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
    const auto expected = brute_force(p);
    CellStream stream(p);
    EXPECT_EQ(stream.count(), static_cast<std::int64_t>(expected.size()));
    std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t>> got;
    while (const auto cell = stream.next()) got.emplace_back(cell->distance, cell->x, cell->y);
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
}  // namespace checker
