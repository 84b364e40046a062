#include "framework/input/block_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::bytes_of;

struct ScanCase {
  std::string block;
  std::size_t at;
  std::optional<std::int32_t> value;  // nothing when the scan declines
  std::size_t end;                    // where the ending byte lies, when taken
};

TEST(BlockScanTest, TakesOnlyPlainDecimalsThatEndInsideTheBlock) {
  const std::vector<ScanCase> cases = {
      {"17 ", 0, 17, 2},
      {" \t\r\n-42\n", 0, -42, 7},
      {"x 5 ", 1, 5, 3},   // from the given offset on
      {"0\x1a", 0, 0, 1},  // a byte 26 ends a token as a blank does
      {"999999999 ", 0, 999999999, 9},
      {"-999999999 ", 0, -999999999, 10},
      // Declined, for the general reader to take:
      {"1000000000 ", 0, std::nullopt, 0},  // ten digits might overflow
      {"17", 0, std::nullopt, 0},           // touches the block's end
      {"   ", 0, std::nullopt, 0},          // no token in the block
      {"- ", 0, std::nullopt, 0},
      {"+5 ", 0, std::nullopt, 0},
      {"$F ", 0, std::nullopt, 0},
      {"12a ", 0, std::nullopt, 0},
      {"1\x0c ", 0, std::nullopt, 0},  // form feed is a token byte
  };
  for (const ScanCase& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.block));
    const std::optional<ScannedDecimal> scanned = scan_plain_decimal(bytes_of(row.block), row.at);
    ASSERT_EQ(scanned.has_value(), row.value.has_value());
    if (!scanned) continue;
    EXPECT_EQ(scanned->value, *row.value);
    EXPECT_EQ(scanned->end, row.end);
  }
}

TEST(BlockScanTest, FirstOutsideStopsAtAByteOutsideTheSetOrAtByteTwentySix) {
  EXPECT_EQ(first_outside(bytes_of(" \t\nx "), 0, blank_set), 3u);
  EXPECT_EQ(first_outside(bytes_of("  \x1a "), 0, CharSet{' ', 26}), 2u);
  EXPECT_EQ(first_outside(bytes_of("   "), 1, blank_set), 3u);
}

}  // namespace
}  // namespace checker
