#include "framework/protocols/problem_package/validator_delivery.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "framework/input/finish_check.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/problem_package/problem_package_protocol.h"
#include "framework/report/report.h"
#include "testing/expected_verdicts.h"
#include "testing/fake_platform.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::cp;

// Every verdict as the validator's protocol gives it: a judge message of the verdict's name and
// the comment, the exit code 42, 43 or 1, and nothing else: no console, no colour, no tone.
TEST(ValidatorDeliveryTest, EveryVerdictIsAJudgeMessageAndAnExitCodeOnly) {
  for (const checker_test::ExpectedVerdict& row : checker_test::expected_verdicts()) {
    SCOPED_TRACE(static_cast<int>(row.verdict));
    FakePlatform fake;
    fake.args = {"in", "ans", "fb/"};
    fake.files = {{"in", {""}}, {"ans", {""}}};
    fake.standard_input = FakeFile("");
    EXPECT_EQ(exit_code_of([&] {
                start_run(problem_package_protocol);
                finish_check(row.verdict, Text(cp("fine")));
              }),
              row.validator_exit);
    const std::string comment = row.fixed_comment != nullptr ? row.fixed_comment : "fine";
    EXPECT_EQ(fake.written,
              (std::map<std::string, std::string>{
                  {"fb/judgemessage.txt", std::string(row.name) + "\n" + comment + "\n"}}));
    EXPECT_EQ(fake.console, "");
    EXPECT_TRUE(fake.tones.empty()) << "not even for a judge error";
    EXPECT_EQ(fake.standard_error, "");
  }
  // A code outside the table, which the report's decision never lets through, is a judge error.
  EXPECT_EQ(validator_exit_code(static_cast<Verdict>(6)), validator_exit::judge_error);
}

TEST(JudgeMessagePathTest, OneSeparatorBeforeTheFileName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fb", "fb/judgemessage.txt"},
      {"fb/", "fb/judgemessage.txt"},
      {"/tmp/run 1/feedback", "/tmp/run 1/feedback/judgemessage.txt"},
      {".", "./judgemessage.txt"},
      {"/", "/judgemessage.txt"},
      {"", ""},  // no directory at all, never the root
  };
  for (const auto& [directory, path] : cases) {
    SCOPED_TRACE(directory);
    EXPECT_EQ(judge_message_path(directory), path);
  }
}

// The bytes' own rules, whatever the verdict: UTF-8 from code page 866, a comment as it is (a
// leading blank too), and control bytes shown, so that the file keeps its two lines.
TEST(JudgeMessageBytesTest, NameAndCommentInUtf8OnALineEach) {
  struct Case {
    const char* what;
    Text comment;
    std::string comment_line;
  };
  const std::vector<Case> cases = {
      {"an empty comment", Text(""), ""},
      {"a comment that starts with a blank", Text(cp(" Точки повторились")), " Точки повторились"},
      {"the whole upper half of code page 866", Text("\x80\xAF\xB0\xDF\xF0\xFF"), "Ап░▀Ё\u00A0"},
      {"control bytes", Text("x (a\nb\r\x1b\x7f)"), "x (a^Jb^M^[^?)"},
      // Bytes from outside: as themselves where showable UTF-8, else as code page 866.
      {"verbatim runs of UTF-8 among code page 866",
       Text(cp("Вместо \"")) + Text::verbatim("тест") + Text(cp("\" (")) +
           Text::verbatim("日本.txt") + Text(")"),
       "Вместо \"тест\" (日本.txt)"},
      {"a verbatim run in no UTF-8", Text("(") + Text::verbatim("\xD1\xFF") + Text(")"),
       "(╤\u00A0)"},
      {"control bytes in a verbatim run", Text::verbatim("т\nx\x1b"), "т^Jx^["},
      {"UTF-8 bytes that are not marked", Text("\xD1\x82"), "╤В"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(judge_message_bytes(decide_report(Verdict::WrongAnswer, row.comment)),
              std::string(checker_test::expected(Verdict::WrongAnswer).name) + "\n" +
                  row.comment_line + "\n");
  }
}

// Where the judge message cannot go, the run is a judge error: exit 1, nothing of the report
// written, and on standard error the message that says why.
TEST(ValidatorDeliveryTest, AJudgeMessageThatCannotBeWrittenIsAJudgeError) {
  struct Case {
    const char* what;
    std::string directory;
    WriteFault fault = WriteFault::None;
    const char* failed_path = "fb/judgemessage.txt";
    bool answer_exists = true;
  };
  const std::vector<Case> cases = {
      {"missing or unwritable directory", "fb", WriteFault::Create},
      {"write fails", "fb", WriteFault::Write},
      {"close fails", "fb", WriteFault::Close},
      {"an empty directory name", "", WriteFault::None, ""},
      {"the input file", "in-dir", WriteFault::None, "in-dir/judgemessage.txt"},
      {"the answer file by a link", "link-dir", WriteFault::None, "link-dir/judgemessage.txt"},
      {"a missing answer file by another spelling", "ans-dir/x/..", WriteFault::None,
       "ans-dir/x/../judgemessage.txt", false},
      {"the file on standard input", "stdin-dir", WriteFault::None, "stdin-dir/judgemessage.txt"},
      {"a dangling link to a missing answer file", "dangling-dir", WriteFault::None,
       "dangling-dir/judgemessage.txt", false},
      {"a FIFO that nobody reads", "fifo-dir", WriteFault::None, "fifo-dir/judgemessage.txt"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.args = {"in-dir/judgemessage.txt", "ans-dir/judgemessage.txt", row.directory};
    fake.files = {{"in-dir/judgemessage.txt", {"in bytes"}}};
    if (row.answer_exists) fake.files["ans-dir/judgemessage.txt"] = {"ans bytes"};
    fake.links["link-dir/judgemessage.txt"] = "ans-dir/judgemessage.txt";
    fake.links["stdin-dir/judgemessage.txt"] = "<standard input>";
    fake.links["dangling-dir/judgemessage.txt"] = "ans-dir/judgemessage.txt";
    fake.write_open_errors["fifo-dir/judgemessage.txt"] = ENXIO;
    fake.standard_input = FakeFile("");
    fake.write_fault = row.fault;
    const std::map<std::string, FakeFile> before = fake.files;
    EXPECT_EQ(exit_code_of([] {
                start_run(problem_package_protocol);
                finish_check(Verdict::Ok, Text());
              }),
              1);
    for (const auto& [name, bytes] : fake.written) EXPECT_EQ(bytes, "") << name;
    for (const auto& [name, file] : before) EXPECT_EQ(fake.files[name].bytes, file.bytes) << name;
    EXPECT_EQ(fake.standard_error, std::string("Облом\nНевозможно создать файл результатов (") +
                                       row.failed_path + ")\n");
    EXPECT_EQ(fake.console, "");
  }
}

// Start-up did not get as far as the feedback directory (too few arguments).
TEST(ValidatorDeliveryTest, WithoutAFeedbackDirectoryTheReportGoesToStandardError) {
  FakePlatform fake;
  EXPECT_EQ(exit_code_of([] { deliver_judge_message(decide_report(Verdict::Ok, Text())); }), 1)
      << "nowhere to say it was accepted: a judge error";
  EXPECT_EQ(fake.standard_error, "ok\n\n");
  EXPECT_TRUE(fake.written.empty());
}

}  // namespace
}  // namespace checker
