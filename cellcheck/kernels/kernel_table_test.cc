#include "cellcheck/kernels/kernel_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace cellcheck {
namespace {

using checker::PlainPairs;

TEST(KernelTableTest, TheBestEntryIsTheWidestThisProcessorRuns) {
  if (CHECKER_AVX2_KERNELS && checker::best_instruction_set() == checker::InstructionSet::Avx2) {
    ASSERT_NE(avx2_kernels(), nullptr);
    EXPECT_EQ(&best_kernels(), avx2_kernels());
  } else {
    EXPECT_EQ(avx2_kernels(), nullptr);
    EXPECT_EQ(&best_kernels(), &scalar_kernels());
  }
  EXPECT_EQ(&kernels(), &best_kernels());
  use_kernels(scalar_kernels());
  EXPECT_EQ(&kernels(), &scalar_kernels());
  use_kernels(best_kernels());
}

// Each wider entry against the scalar one, kernel by kernel; skipped where only the scalar entry
// runs, which then has nothing to be held against here.
class WiderEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (avx2_kernels() == nullptr) GTEST_SKIP() << "no AVX2 entry on this build or processor";
  }
  const KernelTable& scalar = scalar_kernels();
  const KernelTable& wide = *avx2_kernels();
};

// Values that reach every branch of the measure: the centre's own cell, its row and column, the
// corners, and coordinates whose squares wrap.
std::vector<std::int32_t> coordinates_around(std::int32_t centre, std::mt19937& random) {
  std::vector<std::int32_t> values = {
      0,      1,     -1,         centre,          centre - 1, centre + 1, 46340,      46341,
      -46341, 65536, 2147483647, -2147483647 - 1, 1073741824, -65536,     centre - 3, centre + 2};
  std::uniform_int_distribution<std::int32_t> any(-2147483647 - 1, 2147483647);
  std::uniform_int_distribution<std::int32_t> near(-50, 50);
  for (int i = 0; i < 24; ++i) values.push_back(centre + near(random));
  for (int i = 0; i < 16; ++i) values.push_back(any(random));
  return values;
}

TEST_F(WiderEntryTest, CellDistancesAsTheScalarEntry) {
  std::mt19937 random(20261222);
  const std::vector<Grid> grids = {
      make_grid(2, 3, 5, 4),     make_grid(1, 1, 0, 0),
      make_grid(3, 2, -7, 11),   make_grid(1, 1, 12345, -23456),
      make_grid(-2, 5, 3, -3),   make_grid(32767, 32767, -32768, 32767),
      make_grid(7, -32768, 1, 1)};
  for (const Grid& grid : grids) {
    SCOPED_TRACE(testing::Message() << "grid " << grid.cell_width << " " << grid.cell_height
                                    << " centre " << grid.centre_x << " " << grid.centre_y);
    const std::vector<std::int32_t> xs_near = coordinates_around(grid.centre_cell_x, random);
    const std::vector<std::int32_t> ys_near = coordinates_around(grid.centre_cell_y, random);
    // Every x against every y, in batches of every length up to a scan's.
    std::vector<std::int32_t> xs;
    std::vector<std::int32_t> ys;
    for (std::int32_t x : xs_near) {
      for (std::int32_t y : ys_near) {
        xs.push_back(x);
        ys.push_back(y);
      }
    }
    for (std::size_t start = 0; start < xs.size(); start += PlainPairs::kMostPairs) {
      const std::size_t count = std::min(PlainPairs::kMostPairs, xs.size() - start) -
                                (start / PlainPairs::kMostPairs) % 8;
      std::array<std::int32_t, PlainPairs::kRoom> batch_x{};
      std::array<std::int32_t, PlainPairs::kRoom> batch_y{};
      std::copy_n(xs.begin() + static_cast<std::ptrdiff_t>(start), count, batch_x.begin());
      std::copy_n(ys.begin() + static_cast<std::ptrdiff_t>(start), count, batch_y.begin());
      std::array<std::int32_t, PlainPairs::kRoom> expected{};
      std::array<std::int32_t, PlainPairs::kRoom> got{};
      scalar.cell_distances(grid, batch_x.data(), batch_y.data(), count, expected.data());
      wide.cell_distances(grid, batch_x.data(), batch_y.data(), count, got.data());
      for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(got[i], expected[i]) << "pair " << batch_x[i] << " " << batch_y[i];
        ASSERT_EQ(expected[i], cell_distance(grid, batch_x[i], batch_y[i]));
      }
    }
  }
}

// Runs of every length up to the most compared, with no repeat, and with one repeat between
// every two places of the run: in x and y, in x only and in y only (no repeat then).
TEST_F(WiderEntryTest, RepeatsWithinAsTheScalarEntry) {
  for (std::size_t count = 0; count <= kMostCompared; ++count) {
    std::array<std::int32_t, kMostCompared> xs{};
    std::array<std::int32_t, kMostCompared> ys{};
    for (std::size_t i = 0; i < kMostCompared; ++i) {
      xs[i] = static_cast<std::int32_t>(i * 65536);
      ys[i] = -static_cast<std::int32_t>(i);
    }
    SCOPED_TRACE(testing::Message() << count << " pairs");
    EXPECT_FALSE(scalar.repeats_within(xs.data(), ys.data(), count));
    EXPECT_FALSE(wide.repeats_within(xs.data(), ys.data(), count));
    for (std::size_t later = 1; later < count; ++later) {
      for (std::size_t earlier = 0; earlier < later; ++earlier) {
        SCOPED_TRACE(testing::Message() << "pair " << later << " as pair " << earlier);
        for (const int part : {0, 1, 2}) {
          std::array<std::int32_t, kMostCompared> xs_changed = xs;
          std::array<std::int32_t, kMostCompared> ys_changed = ys;
          if (part != 2) xs_changed[later] = xs[earlier];
          if (part != 1) ys_changed[later] = ys[earlier];
          const bool scalar_repeats =
              scalar.repeats_within(xs_changed.data(), ys_changed.data(), count);
          EXPECT_EQ(scalar_repeats, part == 0);
          EXPECT_EQ(wide.repeats_within(xs_changed.data(), ys_changed.data(), count),
                    scalar_repeats);
        }
      }
    }
    // Pairs past the count do not count, whatever they hold.
    if (count > 0 && count < kMostCompared) {
      xs[count] = xs[0];
      ys[count] = ys[0];
      EXPECT_FALSE(wide.repeats_within(xs.data(), ys.data(), count));
    }
  }
}

std::span<const unsigned char> bytes_of(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// The scan through the table, on outputs of pairs with odd tokens placed anywhere: the same
// count, values and ends as the scalar entry, from every start.
TEST_F(WiderEntryTest, ScanPlainPairsAsTheScalarEntry) {
  std::mt19937 random(7);
  const std::vector<std::string> odd = {"+1", "$1", "007", "-0", "1234567890", "x", "-", "\x1a"};
  std::uniform_int_distribution<int> value(-999999999, 999999999);
  std::uniform_int_distribution<int> digits(0, 9);
  for (int round = 0; round < 200; ++round) {
    std::string text;
    while (text.size() < 4000) {
      const int v = value(random);
      text += std::to_string(digits(random) < 5 ? v % 1000 : v);
      text += digits(random) == 0 ? "\r\n" : digits(random) == 1 ? "\t  " : " ";
      if (digits(random) == 0 && digits(random) < 3) text += odd[random() % odd.size()] + " ";
    }
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, static_cast<std::size_t>(round)}) {
      SCOPED_TRACE(testing::Message() << "round " << round << " from " << at);
      PlainPairs expected;
      PlainPairs got;
      const std::size_t count =
          scalar.scan_plain_pairs(bytes_of(text), at, PlainPairs::kMostPairs, expected);
      ASSERT_EQ(wide.scan_plain_pairs(bytes_of(text), at, PlainPairs::kMostPairs, got), count);
      for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(got.firsts[i], expected.firsts[i]) << "pair " << i;
        ASSERT_EQ(got.seconds[i], expected.seconds[i]) << "pair " << i;
        ASSERT_EQ(got.ends[i], expected.ends[i]) << "pair " << i;
      }
    }
  }
}

}  // namespace
}  // namespace cellcheck
