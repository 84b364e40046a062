#include "framework/kernels/pair_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "framework/kernels/instruction_set.h"
#include "testing/plain_pairs_reference.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

TEST(InstructionSetTest, SaysWhichKernelsTheTestsRun) {
  std::printf("kernels: %s\n", std::string(instruction_set_description()).c_str());
  EXPECT_TRUE(runs_kernels_of(InstructionSet::Scalar)) << "every processor runs the scalar ones";
  if (!CHECKER_AVX2_KERNELS) {
    EXPECT_FALSE(runs_kernels_of(InstructionSet::Avx2)) << "a build without vector kernels";
  }
  // Each set holds the ones before it: the AVX-512 scan takes the AVX2 second pass.
  EXPECT_TRUE(!runs_kernels_of(InstructionSet::Avx512) || runs_kernels_of(InstructionSet::Avx2));
  if (CHECKER_AVX2_KERNELS && !runs_kernels_of(InstructionSet::Avx2)) {
    GTEST_SKIP() << "this processor lacks AVX2/BMI2: only the scalar kernels ran";
  }
}

using checker_test::bytes_of;

struct Taken {
  std::int32_t x;
  std::int32_t y;
  std::uint32_t end;
  friend bool operator==(const Taken&, const Taken&) = default;
  // NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
  friend void PrintTo(const Taken& taken, std::ostream* out) {
    *out << "(" << taken.x << ", " << taken.y << " ending at " << taken.end << ")";
  }
};

struct NamedScan {
  const char* name;
  PairScan* scan;
};

// Every scan this processor can run: the scalar one, and the AVX2 and AVX-512 ones where they
// run.
std::vector<NamedScan> runnable_scans() {
  std::vector<NamedScan> scans = {{"scalar", scan_plain_pairs_scalar}};
#if CHECKER_AVX2_KERNELS
  if (runs_kernels_of(InstructionSet::Avx2)) scans.push_back({"avx2", scan_plain_pairs_avx2});
  if (runs_kernels_of(InstructionSet::Avx512)) {
    scans.push_back({"avx512", scan_plain_pairs_avx512});
  }
#endif
  return scans;
}

std::vector<Taken> scan(PairScan* scan, const std::string& block, std::size_t at,
                        std::size_t most = 1000) {
  PlainPairs pairs;
  const std::size_t count = scan(bytes_of(block), at, most, pairs);
  std::vector<Taken> taken;
  for (std::size_t i = 0; i < count; ++i) {
    taken.push_back({pairs.firsts[i], pairs.seconds[i], pairs.ends[i]});
  }
  return taken;
}

std::vector<Taken> scan_reference(const std::string& text, std::size_t at, std::size_t most) {
  std::vector<Taken> taken;
  for (const ReferencePair& pair : reference_plain_pairs(bytes_of(text), at, most)) {
    taken.push_back({pair.x, pair.y, pair.end});
  }
  return taken;
}

struct PairCase {
  std::string block;
  std::size_t at;
  std::vector<Taken> pairs;
};

TEST(PairScanTest, TakesPlainPairsAndStopsBeforeTheFirstOther) {
  const std::vector<PairCase> cases = {
      {"1 2 ", 0, {{1, 2, 3}}},
      {"  -17\t42\r\n", 0, {{-17, 42, 8}}},
      {"x 5 6 ", 1, {{5, 6, 5}}},  // from the given offset on
      {"0 -0 ", 0, {{0, 0, 4}}},
      {"999999999 -999999999 ", 0, {{999999999, -999999999, 20}}},
      {"1 2 3 4 5", 0, {{1, 2, 3}, {3, 4, 7}}},  // the third pair meets the block's end
      {"1 2 3", 0, {{1, 2, 3}}},                 // an odd token out
      {"1 2 3 4", 0, {{1, 2, 3}}},               // touching the end: declined
      {"1 2 3 1000000000 ", 0, {{1, 2, 3}, {3, 1000000000, 16}}},
      {"04 -05 ", 0, {{4, -5, 6}}},  // zero-padded, also after a minus
      {"000000000012 -00000000012 ", 0, {{12, -12, 25}}},
      {"1000000000 2147483647 ", 0, {{1000000000, 2147483647, 21}}},  // ten digits
      {"-2147483648 0 ", 0, {{-2147483647 - 1, 0, 13}}},
      {"1 2 2147483648 0 ", 0, {{1, 2, 3}}},  // out of range
      {"1 2 -2147483649 0 ", 0, {{1, 2, 3}}},
      {"1 2 9999999999 0 ", 0, {{1, 2, 3}}},
      {"1 2 99999999999 0 ", 0, {{1, 2, 3}}},  // a high half above 21 past the range
      {"0000002147483647 -000002147483648 ", 0, {{2147483647, -2147483647 - 1, 33}}},  // 16 bytes
      {"1 2 0000002147483648 0 ", 0, {{1, 2, 3}}},
      {"1 2 00000000000000001 0 ", 0, {{1, 2, 3}}},  // 17 bytes
      {"1 2 -0000000000000001 0 ", 0, {{1, 2, 3}}},
      {"-000000000000001 0000000000000001 ", 0, {{-1, 1, 33}}},
      {"1 2 +3 4 ", 0, {{1, 2, 3}}},    // a plus sign
      {"1 2 $F 4 ", 0, {{1, 2, 3}}},    // hexadecimal
      {"1 2 3 4\x1a", 0, {{1, 2, 3}}},  // a byte 26 ends the data
      {"1 2 3 4 \x1a", 0, {{1, 2, 3}, {3, 4, 7}}},
      {"1 2 3 - ", 0, {{1, 2, 3}}},   // a lone minus
      {"1 2 3 4- ", 0, {{1, 2, 3}}},  // a minus inside a token
      {"1 2 3 --4 ", 0, {{1, 2, 3}}},
      {"1 2 3\x0c 4 ", 0, {{1, 2, 3}}},  // form feed is a token byte
      {std::string("1 2 3\0 4 ", 9), 0, {{1, 2, 3}}},
      {"1 2 3 \xb1 ", 0, {{1, 2, 3}}},
      {"   ", 0, {}},
      {"", 0, {}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE('"' + c.block + '"');
    EXPECT_EQ(scan_reference(c.block, c.at, 1000), c.pairs);
    for (const NamedScan& entry : runnable_scans()) {
      EXPECT_EQ(scan(entry.scan, c.block, c.at), c.pairs) << entry.name;
    }
  }
}

TEST(PairScanTest, StopsAtTheCountAsked) {
  for (const NamedScan& entry : runnable_scans()) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(scan(entry.scan, "1 2 3 4 5 6 ", 0, 2), (std::vector<Taken>{{1, 2, 3}, {3, 4, 7}}));
    EXPECT_EQ(scan(entry.scan, "1 2 3 4 5 6 ", 0, 0), std::vector<Taken>{});
  }
}

// Tokens across every 64-byte edge of the wide scans' classification, at every offset from the
// start, and tokens near the block's end: each scan takes the same pairs as its scalar twin and as
// the reading with the stream's own block scan.
TEST(PairScanTest, AgreesWithTheScalarScanAcrossChunkEdges) {
  std::string lines;
  for (int i = 0; lines.size() < 3000; ++i) {
    lines += std::to_string(i * 7919 % 1000003 - 500000) + (i % 3 == 0 ? "\r\n" : " ");
    if (i % 5 == 0) lines += "\t ";
  }
  // Then tokens of every width a scan takes, zero-padded, of ten digits and at the range's
  // edges; then those mixed with tokens one byte too long or out of range.
  const std::string taken[] = {
      "0000000000000007", "-000000000000007", "2147483647", "-2147483648",
      "1073741824",       "000000000099",     "-0",         "-000002147483648",
      "0000001000000000"};
  for (int i = 0; lines.size() < 6000; ++i) {
    lines += taken[i % 9] + (i % 4 == 0 ? "\n" : " ");
    if (i % 7 == 0) lines += std::string(static_cast<std::size_t>(i % 23), ' ');
  }
  const std::string declined[] = {"00000000000000007", "2147483648", "-0000000000000007"};
  for (int i = 0; lines.size() < 7000; ++i) {
    lines += (i % 5 == 4 ? declined[i % 3] : taken[i % 9]) + (i % 4 == 0 ? "\n" : " ");
  }
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < 70; ++at) starts.push_back(at);
  for (std::size_t at = 2980; at < 3050; ++at) starts.push_back(at);
  for (std::size_t at = 6000; at < 6070; ++at) starts.push_back(at);
  for (const std::size_t at : starts) {
    for (std::size_t size : {lines.size(), lines.size() - 1, std::size_t{130}, std::size_t{127},
                             std::size_t{3130}, std::size_t{3127}, std::size_t{6130}}) {
      if (size <= at) continue;
      SCOPED_TRACE(testing::Message() << at << " " << size);
      const std::string block = lines.substr(0, size);
      const std::size_t most = PlainPairs::kMostPairs;
      const std::vector<Taken> scalar = scan(scan_plain_pairs_scalar, block, at, most);
      EXPECT_EQ(scalar, scan_reference(block, at, most));
      for (const NamedScan& entry : runnable_scans()) {
        EXPECT_EQ(scan(entry.scan, block, at, most), scalar) << entry.name;
      }
    }
  }
}

TEST(PairScanTest, TakesAtMostAScansWorthOfPairs) {
  // Pairs of six bytes, and of four: every other byte then ends a token, the most ends a 64-byte
  // chunk can hold.
  for (const std::string pair : {"12 34\n", "1 2\n"}) {
    std::string block;
    for (int i = 0; i < 1000; ++i) block += pair;
    for (const NamedScan& entry : runnable_scans()) {
      SCOPED_TRACE(entry.name + (" on " + pair));
      const std::vector<Taken> taken = scan(entry.scan, block, 0);
      ASSERT_EQ(taken.size(), PlainPairs::kMostPairs);
      EXPECT_EQ(taken.back().end, PlainPairs::kMostPairs * pair.size() - 1);
    }
  }
}

}  // namespace
}  // namespace checker
