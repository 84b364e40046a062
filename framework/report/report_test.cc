#include "framework/report/report.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::cp;

// The decision alone, as every delivery takes it: the verdict as found, with the comment it
// carries. What each protocol shows and returns for it is that protocol's own table.
TEST(ReportDecisionTest, DecisionKeepsTheVerdictAndFixesTheCommentsTheFrameworkOwns) {
  struct Case {
    int verdict;
    Verdict reported;
    const char* comment;
  };
  const std::vector<Case> cases = {
      {0, Verdict::Ok, "c"},
      {1, Verdict::PartiallyCorrect, "c"},
      {2, Verdict::WrongAnswer, "c"},
      {3, Verdict::PresentationError, "c"},
      {4, Verdict::CheckerFailure, "c"},
      {5, Verdict::ExtraOutput, "Лишняя информация в выходном файле"},
      {6, Verdict::CheckerFailure, "Неизвестный код ???"},
      {200, Verdict::CheckerFailure, "Неизвестный код ???"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.verdict);
    const Report report = decide_report(static_cast<Verdict>(row.verdict), Text("c"));
    EXPECT_EQ(report.verdict, row.reported);
    EXPECT_EQ(report.comment.view(), cp(row.comment));
    EXPECT_EQ(style_of(report).verdict, row.reported);
  }
}

}  // namespace
}  // namespace checker
