#include "framework/report/report.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/expected_verdicts.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::cp;

// The decision alone, as every delivery takes it: a verdict of the table as found with the
// check's comment, but the comments the framework owns (ExtraOutput's, an unknown code's, which
// becomes a CheckerFailure). What each protocol shows for it is that protocol's own test.
TEST(ReportDecisionTest, DecisionKeepsTheVerdictAndFixesTheCommentsTheFrameworkOwns) {
  for (const checker_test::ExpectedVerdict& row : checker_test::expected_verdicts()) {
    SCOPED_TRACE(static_cast<int>(row.verdict));
    const Report report = decide_report(row.verdict, Text("c"));
    EXPECT_EQ(report.verdict, row.decided);
    EXPECT_EQ(report.comment.view(), row.fixed_comment != nullptr ? cp(row.fixed_comment) : "c");
    EXPECT_EQ(style_of(report).verdict, row.decided);
  }
}

}  // namespace
}  // namespace checker
