#include "framework/input/finish_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/input/check_stream.h"
#include "framework/report/verdict.h"
#include "testing/fake_platform.h"
#include "testing/kept_report.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::cp;

// An accepted output may end only in blanks, up to the end of its data; anything else after its
// last token makes it ExtraOutput. A rejected output's rest is never looked at.
TEST(FinishCheckTest, AnAcceptedOutputMayEndOnlyInBlanks) {
  struct Case {
    const char* what;
    std::string output;
    Verdict verdict;
    KeptReport report;
  };
  const std::vector<Case> cases = {
      {"blanks after the last token", "1 \t\r\n", Verdict::Ok, {Verdict::Ok, "c"}},
      {"a token after it",
       "1\r\n x",
       Verdict::Ok,
       {Verdict::ExtraOutput, cp("Лишняя информация в выходном файле")}},
      {"bytes after a byte 26 are no data",
       "1 \x1a"
       "x",
       Verdict::Ok,
       {Verdict::Ok, "c"}},
      {"a rejected output's rest", "1 x", Verdict::WrongAnswer, {Verdict::WrongAnswer, "c"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.files["out"] = {row.output};
    output_stream.open("out", StreamRole::OutputFile);
    ASSERT_EQ(output_stream.read_long(), 1);
    EXPECT_EQ(report_of([&] { finish_check(row.verdict, Text("c")); }), row.report);
  }
}

}  // namespace
}  // namespace checker
