#include "framework/protocols/result_file/result_file_delivery.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/input/finish_check.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "framework/report/verdict.h"
#include "testing/fake_platform.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

// A result file that names one of the files being read would destroy it: it is refused as a
// result file that cannot be created, and every file stays as it was.
TEST(ResultFileDeliveryTest, ResultFileNamingAFileBeingReadIsRefused) {
  struct Case {
    const char* what;
    std::string result_file;
    bool answer_exists;
    bool output_exists = true;
  };
  const std::vector<Case> cases = {
      {"the input file", "in", true},
      {"the output file", "out", true},
      {"the answer file", "ans", true},
      {"the answer file by a link", "link-to-ans", true},
      {"a missing answer file by another spelling", "sub/../ans", false},
      // The missing output is reported before the answer file is opened.
      {"the answer file not yet opened, by a link", "link-to-ans", true, false},
      {"a dangling link to a missing answer file", "dangling", false},
      {"a dangling link to an answer file not yet opened", "dangling", false, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.args = {"in", "out", "ans", row.result_file};
    fake.files = {{"in", {"in bytes"}}};
    if (row.output_exists) fake.files["out"] = {"out bytes"};
    if (row.answer_exists) fake.files["ans"] = {"ans bytes"};
    fake.links["link-to-ans"] = "ans";
    fake.links["dangling"] = "sub/../ans";
    const std::map<std::string, FakeFile> before = fake.files;
    EXPECT_EQ(exit_code_of([] {
                start_run(result_file_protocol);
                finish_check(Verdict::WrongAnswer, Text("x"));
              }),
              4);
    EXPECT_TRUE(fake.written.empty()) << "nothing was written";
    for (const auto& [name, file] : before) EXPECT_EQ(fake.files[name].bytes, file.bytes) << name;
    EXPECT_EQ(fake.console, "\n");
    EXPECT_EQ(fake.tones.size(), 1u);
  }
}

TEST(ResultFileDeliveryTest, AResultFileBesideTheFilesIsWritten) {
  FakePlatform fake;
  fake.args = {"in", "out", "sub/ans", "sub/res"};
  fake.files = {{"in", {""}}, {"out", {""}}, {"sub/ans", {""}}};
  EXPECT_EQ(exit_code_of([] {
              start_run(result_file_protocol);
              finish_check(Verdict::WrongAnswer, Text("x"));
            }),
            0);
  EXPECT_EQ(fake.written["sub/res"], checker_test::result_file(2, "x"));
}

// The streams give their descriptors back before the result file is opened, for every verdict:
// a run whose three files took the last descriptors can still report.
TEST(ResultFileDeliveryTest, TheStreamsAreClosedBeforeTheResultFileIsOpened) {
  for (const Verdict verdict : {Verdict::Ok, Verdict::WrongAnswer, Verdict::CheckerFailure}) {
    SCOPED_TRACE(static_cast<int>(verdict));
    FakePlatform fake;
    fake.args = {"in", "out", "ans", "res"};
    fake.files = {{"in", {""}}, {"out", {""}}, {"ans", {""}}};
    (void)exit_code_of([&] {
      start_run(result_file_protocol);
      EXPECT_EQ(fake.open_readers, 3);
      finish_check(verdict, Text("x"));
    });
    EXPECT_EQ(fake.readers_open_at_each_write, std::vector<int>{0});
    EXPECT_EQ(fake.written["res"], checker_test::result_file(static_cast<int>(verdict), "x"));
  }
}

}  // namespace
}  // namespace checker
