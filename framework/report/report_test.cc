#include "framework/report/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/protocols/result_file/result_file_delivery.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::cp;

struct DecisionCase {
  int verdict;
  bool result_file_named;
  // What is reported:
  int code;
  const char* name;
  int colour;
  const char* comment;
  int exit_code;  // in the checker's own protocol, with or without a result file
};

// The decision alone, as another delivery would use it: nothing is written, nothing ends. The
// decision knows no protocol; the exit code is the checker's own protocol's reading of it.
TEST(ReportDecisionTest, DecisionGivesWhatIsReportedAfterTheRestarts) {
  const std::vector<DecisionCase> cases = {
      {0, false, 0, "ok", 10, "c", 0},
      {0, true, 0, "ok", 10, "c", 0},
      {1, false, 1, "PC Частично-верный ответ", 14, "c", 1},
      {1, true, 1, "PC Частично-верный ответ", 14, "c", 0},
      {2, false, 2, "WA Неверный ответ", 12, "c", 2},
      {3, false, 3, "PE Неверный формат вывода", 12, "c", 3},
      {3, true, 3, "PE Неверный формат вывода", 12, "c", 0},
      {4, false, 4, "Облом", 12, "c", 4},
      {4, true, 4, "Облом", 12, "c", 4},
      {5, false, 3, "PE Неверный формат вывода", 11, "Лишняя информация в выходном файле", 3},
      {5, true, 3, "PE Неверный формат вывода", 11, "Лишняя информация в выходном файле", 0},
      {6, false, 4, "Облом", 12, "Неизвестный код ???", 4},
      {200, true, 4, "Облом", 12, "Неизвестный код ???", 4},
  };
  for (const DecisionCase& row : cases) {
    SCOPED_TRACE(testing::Message() << row.verdict << (row.result_file_named ? " named" : ""));
    const Report report = decide_report(static_cast<Verdict>(row.verdict), Text("c"));
    EXPECT_EQ(static_cast<int>(report.verdict), row.code);
    EXPECT_EQ(report.name.view(), cp(row.name));
    EXPECT_EQ(report.name_colour, row.colour);
    EXPECT_EQ(report.comment.view(), cp(row.comment));
    EXPECT_EQ(result_file_exit_code(report, row.result_file_named), row.exit_code);
  }
}

TEST(ReportDecisionTest, ResultFileFailureIsACheckerFailure) {
  for (const bool named : {false, true}) {
    const Report report = report_file_failure_report();
    EXPECT_EQ(report.verdict, Verdict::CheckerFailure);
    EXPECT_EQ(report.name.view(), cp("Облом"));
    EXPECT_EQ(report.comment.view(), cp("Невозможно создать файл результатов"));
    EXPECT_EQ(result_file_exit_code(report, named), 4);
  }
}

}  // namespace
}  // namespace checker
