#include "cellcheck/kernels/kernel_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "cellcheck/group_hash.h"
#include "framework/kernels/instruction_set.h"

namespace cellcheck {
namespace {

using checker::PlainPairs;

// An entry is offered exactly where this build and processor run its instruction set; the check
// uses the widest one offered until a test chooses another. What each entry computes is held
// against the scalar entry below.
TEST(KernelTableTest, TheCheckUsesTheWidestEntryOffered) {
  using checker::InstructionSet;
  using checker::runs_kernels_of;
  EXPECT_EQ(avx2_kernels() != nullptr,
            CHECKER_AVX2_KERNELS && runs_kernels_of(InstructionSet::Avx2));
  EXPECT_EQ(avx512_kernels() != nullptr,
            CHECKER_AVX2_KERNELS && runs_kernels_of(InstructionSet::Avx512));
  const KernelTable* widest = &scalar_kernels();
  for (const KernelTable* offered : {avx2_kernels(), avx512_kernels()}) {
    if (offered != nullptr) widest = offered;
  }
  EXPECT_EQ(&best_kernels(), widest);
  EXPECT_EQ(&kernels(), &run_kernels());
  use_kernels(scalar_kernels());
  EXPECT_EQ(&kernels(), &scalar_kernels());
  use_kernels(run_kernels());
}

// CELLCHECK_KERNELS names an entry where it runs; what it cannot run, or does not know, leaves the
// best one.
TEST(KernelTableTest, TheSwitchRulesEntriesOutNeverIn) {
  const KernelTable& best = best_kernels();
  const KernelTable* avx2 = avx2_kernels();
  const KernelTable* avx512 = avx512_kernels();
  struct Row {
    const char* value;
    const KernelTable* expected;
  };
  const Row rows[] = {
      {"scalar", &scalar_kernels()},
      {"avx2", avx2 != nullptr ? avx2 : &best},
      {"avx512", avx512 != nullptr ? avx512 : &best},
      {"", &best},
      {"AVX2", &best},
      {"avx2 ", &best},
      {"sse", &best},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(&kernels_named(row.value), row.expected) << '"' << row.value << '"';
  }
  const char* value = std::getenv("CELLCHECK_KERNELS");
  EXPECT_EQ(&run_kernels(), &kernels_named(value != nullptr ? value : ""));
}

// Each wider entry against the scalar one, kernel by kernel; skipped where this build or this
// processor does not run it.
struct WiderEntry {
  const char* name;
  const KernelTable* (*entry)();
  // NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
  friend void PrintTo(const WiderEntry& wider, std::ostream* out) { *out << wider.name; }
};

class WiderEntryTest : public ::testing::TestWithParam<WiderEntry> {
 protected:
  void SetUp() override {
    if (GetParam().entry() == nullptr) GTEST_SKIP() << "not run on this build or processor";
  }
  const KernelTable& scalar = scalar_kernels();
  const KernelTable& wide = GetParam().entry() != nullptr ? *GetParam().entry() : scalar_kernels();
};

INSTANTIATE_TEST_SUITE_P(Entries, WiderEntryTest,
                         ::testing::Values(WiderEntry{"avx2", avx2_kernels},
                                           WiderEntry{"avx512", avx512_kernels}),
                         [](const ::testing::TestParamInfo<WiderEntry>& wider) {
                           return std::string(wider.param.name);
                         });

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

// Whole batches of every length, each pair's distance against the measure itself. Distances wrap
// to any value: with the last distance before the batch the least of all and no bound, only the
// order can stop a batch, and both kernels must stop at the same pair.
TEST_P(WiderEntryTest, CellDistancesAsTheScalarEntry) {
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
    for (std::size_t start = 0; start < xs.size(); ++start) {
      const std::size_t count = std::min(1 + start % PlainPairs::kMostPairs, xs.size() - start);
      std::array<std::int32_t, PlainPairs::kRoom> batch_x{};
      std::array<std::int32_t, PlainPairs::kRoom> batch_y{};
      std::copy_n(xs.begin() + static_cast<std::ptrdiff_t>(start), count, batch_x.begin());
      std::copy_n(ys.begin() + static_cast<std::ptrdiff_t>(start), count, batch_y.begin());
      std::array<std::int32_t, PlainPairs::kRoom> expected{};
      std::array<std::int32_t, PlainPairs::kRoom> got{};
      const std::int32_t least = -2147483647 - 1;
      const std::int32_t most = 2147483647;
      const std::size_t sound = scalar.cell_distances(grid, batch_x.data(), batch_y.data(), count,
                                                      least, most, expected.data());
      ASSERT_EQ(
          wide.cell_distances(grid, batch_x.data(), batch_y.data(), count, least, most, got.data()),
          sound);
      for (std::size_t i = 0; i <= std::min(sound, count - 1); ++i) {
        ASSERT_EQ(got[i], expected[i]) << "pair " << batch_x[i] << " " << batch_y[i];
        ASSERT_EQ(expected[i], cell_distance(grid, batch_x[i], batch_y[i]));
      }
    }
  }
}

// Batches of distances in order, with one pair out of order or beyond the bound at every place
// (and none): both kernels stop at that pair and give its distance. The pairs lie in the centre's
// row of a unit grid around 0, where the measure of (x, 0) is x squared.
TEST_P(WiderEntryTest, CellDistancesStopAtTheFirstUnsoundPair) {
  const Grid grid = make_grid(1, 1, 0, 0);
  enum Fault { Below, Beyond, FirstBelowTheLast, BoundJustBelow };
  for (const std::size_t count : {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9},
                                  std::size_t{63}, PlainPairs::kMostPairs}) {
    for (std::size_t at = 0; at <= count; ++at) {
      for (const Fault fault : {Below, Beyond, FirstBelowTheLast, BoundJustBelow}) {
        SCOPED_TRACE(testing::Message() << count << " pairs, fault " << fault << " at " << at);
        std::array<std::int32_t, PlainPairs::kRoom> xs{};
        std::array<std::int32_t, PlainPairs::kRoom> ys{};
        // Distances 1, 1, 4, 4, 9, 9, ...: runs of two, so equal neighbours are sound.
        for (std::size_t i = 0; i < count; ++i) xs[i] = static_cast<std::int32_t>(i / 2 + 1);
        std::int32_t last = 1;
        std::int32_t bound = 1000000;
        std::size_t stop = count;
        if (fault == FirstBelowTheLast && at != 0) continue;
        if (at < count) {
          const auto own = static_cast<std::int32_t>((at / 2 + 1) * (at / 2 + 1));
          if (fault == Below) xs[at] = 0;
          if (fault == Beyond) xs[at] = 1001;
          if (fault == FirstBelowTheLast) last = own + 1;
          if (fault == BoundJustBelow) bound = own - 1;
          // The bound stops the first pair of its distance, the rest the pair itself.
          stop = fault == BoundJustBelow ? at - at % 2 : at;
        }
        std::array<std::int32_t, PlainPairs::kRoom> expected{};
        std::array<std::int32_t, PlainPairs::kRoom> got{};
        const std::size_t sound =
            scalar.cell_distances(grid, xs.data(), ys.data(), count, last, bound, expected.data());
        EXPECT_EQ(sound, stop);
        EXPECT_EQ(wide.cell_distances(grid, xs.data(), ys.data(), count, last, bound, got.data()),
                  sound);
        for (std::size_t i = 0; i <= std::min(sound, count - 1); ++i) {
          EXPECT_EQ(got[i], expected[i]) << "pair " << i;
        }
      }
    }
  }
}

// The group's keys and hashes of a batch: as the scalar entry, and as the group computes them one
// pair at a time.
TEST_P(WiderEntryTest, GroupKeysAsTheScalarEntry) {
  std::mt19937 random(99);
  std::uniform_int_distribution<std::int32_t> any(-2147483647 - 1, 2147483647);
  const SmallHash hash{0x9E3779B9u, 0x85EBCA6Bu};
  for (std::size_t count = 1; count <= PlainPairs::kMostPairs; count += count < 16 ? 1 : 37) {
    SCOPED_TRACE(count);
    std::array<std::int32_t, PlainPairs::kRoom> xs{};
    std::array<std::int32_t, PlainPairs::kRoom> ys{};
    for (std::size_t i = 0; i < count; ++i) {
      xs[i] = i % 5 == 0 ? -static_cast<std::int32_t>(i) : any(random);
      ys[i] = i % 7 == 0 ? 2147483647 : any(random);
    }
    std::array<std::uint64_t, PlainPairs::kRoom> keys{};
    std::array<std::uint32_t, PlainPairs::kRoom> hashes{};
    std::array<std::uint64_t, PlainPairs::kRoom> wide_keys{};
    std::array<std::uint32_t, PlainPairs::kRoom> wide_hashes{};
    scalar.group_keys(xs.data(), ys.data(), count, hash.a, hash.b, keys.data(), hashes.data());
    wide.group_keys(xs.data(), ys.data(), count, hash.a, hash.b, wide_keys.data(),
                    wide_hashes.data());
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(keys[i], group_key({xs[i], ys[i]})) << i;
      ASSERT_EQ(hashes[i], hash.of({xs[i], ys[i]})) << i;
      ASSERT_EQ(wide_keys[i], keys[i]) << i;
      ASSERT_EQ(wide_hashes[i], hashes[i]) << i;
    }
  }
}

std::span<const unsigned char> bytes_of(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// The scan through the table, on outputs of pairs with odd tokens placed anywhere: the same
// count, values and ends as the scalar entry, from every start.
TEST_P(WiderEntryTest, ScanPlainPairsAsTheScalarEntry) {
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
