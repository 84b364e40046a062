#include "format/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace checker {
namespace {

struct NumberCase {
  std::int32_t value;
  std::int16_t width;
  std::int16_t base;
  char pad;
  std::string text;
};

TEST(NumberTextTest, FormatsByWidthBaseAndPad) {
  const std::vector<NumberCase> cases = {
      {0, 5, 10, ' ', "    0"},
      {10, 5, 10, ' ', "   10"},
      {3, 5, 10, ' ', "    3"},
      {-5, 5, 10, ' ', "   -5"},
      {-42, 5, 10, ' ', "  -42"},
      {7, 1, 10, ' ', "7"},
      {-7, 1, 10, ' ', "-7"},
      {123, 2, 10, ' ', "23"},
      {-123, 2, 10, ' ', "-23"},
      {123, 0, 10, ' ', "123"},
      {123, -4, 10, ' ', "123"},
      {255, 4, 16, '0', "00FF"},
      {5, 8, 2, '.', ".....101"},
      {INT32_MIN, 0, 10, ' ', "-2147483648"},
      {INT32_MIN, 0, 16, ' ', "-80000000"},
      {INT32_MAX, 0, 2, ' ', std::string(31, '1')},
      {15, 0, 1, ' ', "15"},  // a base outside 2..16 is read as 10
      {15, 0, 17, ' ', "15"},
  };
  for (const NumberCase& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(format_number(row.value, row.width, row.base, row.pad).view(), row.text);
  }
}

TEST(NumberTextTest, DecimalAgreesWithSnprintfAtTheBoundaries) {
  for (std::int32_t value : {INT32_MIN, INT32_MIN + 1, -32768, -1, 0, 1, 32767, INT32_MAX}) {
    for (const int w : {0, 1, 5, 11, 12, 20}) {
      const auto width = static_cast<std::int16_t>(w);
      char expected[64];
      std::snprintf(expected, sizeof expected, "%*d", width, value);
      std::string want = expected;
      // Only where the number fits: past that, the lowest digits are kept by design.
      if (want.size() > static_cast<std::size_t>(width) && width != 0) continue;
      SCOPED_TRACE(want);
      EXPECT_EQ(format_decimal(value, width).view(), want);
    }
  }
}

TEST(NumberTextTest, WidePaddingIsCutAt255Bytes) {
  EXPECT_EQ(format_decimal(1, 300).view(), std::string(255, ' '));
  EXPECT_EQ(format_decimal(1, 255).view(), std::string(254, ' ') + "1");
}

}  // namespace
}  // namespace checker
