/*
 * Checks which tokens count as reals, and which doubles they give, against two tables. Every row
 * goes through both is_real_syntax and parse_real, because an empty result from parse_real does
 * not tell a bad form from a value out of range. The first table holds tokens that pass both; the
 * second holds tokens that give no value, with a flag for whether the syntax alone accepts them.
 */
#include "framework/text/real_syntax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace checker {
namespace {

struct RealCase {
  std::string token;
  std::optional<double> value;  // nothing when the token is no real
};

TEST(RealSyntaxTest, AcceptedFormsReadAsTheNearestDouble) {
  // The last row is "1" and 254 zeros, 255 bytes in all, the most a Text holds. "0e99999" stays in
  // range because a zero mantissa is zero under any exponent.
  const std::vector<RealCase> cases = {
      {"0", 0.0},
      {"+1.5", 1.5},
      {"-17", -17.0},
      {"1.", 1.0},
      {".5", 0.5},
      {"-.5", -0.5},
      {"1.e2", 100.0},
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"2.5e-3", 2.5e-3},
      {"007.250", 7.25},
      {"0e99999", 0.0},
      // Rounded once, to the nearest: a binary fraction read digit by digit would be off here.
      {"0.1", 0.1},
      {"0.30000000000000004", 0.30000000000000004},
      {"9007199254740993", 9007199254740992.0},  // halfway: to the even neighbour
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"1" + std::string(254, '0'), 1e254},
  };
  for (const RealCase& row : cases) {
    SCOPED_TRACE(row.token);
    EXPECT_TRUE(is_real_syntax(row.token));
    // Compared exactly, with no tolerance, so a result one unit off in the last place fails.
    EXPECT_EQ(parse_real(row.token), row.value);
  }
  // -0.0 == 0.0 holds, so a row of the table could not tell a lost sign; signbit can.
  EXPECT_TRUE(std::signbit(*parse_real("-0")));
}

TEST(RealSyntaxTest, RejectsOtherFormsAndValuesOutOfRange) {
  struct Rejected {
    const char* what;
    std::string token;
    bool syntax;  // the token has the syntax, but its value is out of range
  };
  // The flagged rows come last. Half the least subnormal is about 2.47e-324, so 2.4e-324 lies
  // nearer to zero and is refused, while 4.9e-324 above is read.
  const std::vector<Rejected> cases = {
      {"empty", "", false},
      {"no digit", ".", false},
      {"a sign alone", "-", false},
      {"two signs", "+-1", false},
      {"an exponent without a mantissa", "e5", false},
      {"a point and an exponent only", ".e5", false},
      {"an exponent without digits", "1e", false},
      {"an exponent of a sign alone", "1e+", false},
      {"two points", "1.2.3", false},
      {"a fraction in the exponent", "1e5.5", false},
      {"two exponents", "1e2e3", false},
      {"hex", "0x1p3", false},
      {"the integers' hex", "$10", false},
      {"infinity", "inf", false},
      {"a signed infinity", "-infinity", false},
      {"not a number", "nan", false},
      {"a decimal comma", "1,5", false},
      {"another exponent letter", "1d5", false},
      {"a suffix", "1.5f", false},
      {"a blank inside", "1 5", false},
      {"beyond the largest double", "1.7976931348623159e308", true},
      {"a negative one beyond", "-1e309", true},
      {"an exponent of many digits", "1e99999999999999999999", true},
      {"not zero, rounding to zero", "1e-400", true},
      {"below half the least subnormal", "2.4e-324", true},
  };
  for (const Rejected& row : cases) {
    // Traced by the description, since the first token is empty and would show nothing.
    SCOPED_TRACE(row.what);
    EXPECT_EQ(is_real_syntax(row.token), row.syntax);
    EXPECT_EQ(parse_real(row.token), std::nullopt);
  }
}

}  // namespace
}  // namespace checker
