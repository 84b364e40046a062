/*
 * Runs reals_agree over one table of expected value, found value and tolerance. The rows first
 * take the absolute and the relative bound on both sides of their limits, then turn to NaN,
 * infinities and tolerances under which nothing agrees.
 */
#include "framework/text/real_tolerance.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace checker {
namespace {

TEST(RealToleranceTest, AgreesWithinAnAbsoluteOrARelativeError) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double expected;
    double found;
    double tolerance;
    bool agree;
  };
  // At 1e9 a tolerance of 1e-6 allows an error of about 1000, so 500 off agrees and 2000 off does
  // not. The row at the bound uses 0.5, which a double holds exactly, so rounding cannot blur the
  // equality. The last two rows have an error of 0, which is still not <= -1 or NaN.
  const std::vector<Case> cases = {
      {"equal", 3.25, 3.25, 0.0, true},
      {"absolute, at the bound", 1.0, 1.5, 0.5, true},
      {"absolute, near zero", 0.0, -1e-7, 1e-6, true},
      {"absolute, beyond near zero", 0.0, 2e-6, 1e-6, false},
      {"relative, large values", 1e9, 1e9 + 500, 1e-6, true},
      {"relative, large negative values", -1e9, -1e9 - 500, 1e-6, true},
      {"relative, beyond", 1e9, 1e9 + 2000, 1e-6, false},
      // Relative to the value expected, never to the one found: 999 off is 0.999 of 1000.
      {"relative to the expected value", 1.0, 1000.0, 0.999, false},
      {"NaN found", 1.0, kNan, 1.0, false},
      {"NaN expected", kNan, 1.0, 1.0, false},
      {"NaN both", kNan, kNan, 1.0, false},
      {"an infinity expected", kInfinity, 1.0, 1e-6, false},
      {"an infinity found", 1.0, kInfinity, 1e-6, false},
      {"infinities alike", kInfinity, kInfinity, 1.0, false},
      {"a negative tolerance", 1.0, 1.0, -1.0, false},
      {"a NaN tolerance", 1.0, 1.0, kNan, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(reals_agree(row.expected, row.found, row.tolerance), row.agree);
  }
}

}  // namespace
}  // namespace checker
