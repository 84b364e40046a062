#include "framework/protocols/problem_package/validator_delivery.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "framework/input/finish_check.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/problem_package/problem_package_protocol.h"
#include "testing/fake_platform.h"
#include "testing/report_bytes.h"
#include "testing/validator_test_base.h"

namespace checker {
namespace {

using checker_test::cp;
using checker_test::judge_message;

class ValidatorDeliveryTest : public checker_test::ValidatorTestBase {};

TEST(ValidatorExitCodeTest, AcceptedRejectedOrJudgeError) {
  const std::vector<std::pair<Verdict, int>> cases = {
      {Verdict::Ok, 42},
      {Verdict::PartiallyCorrect, 43},
      {Verdict::WrongAnswer, 43},
      {Verdict::PresentationError, 43},
      {Verdict::CheckerFailure, 1},
      {Verdict::ExtraOutput, 43},
      {static_cast<Verdict>(6), 1},
  };
  for (const auto& [verdict, code] : cases) {
    SCOPED_TRACE(static_cast<int>(verdict));
    EXPECT_EQ(validator_exit_code(verdict), code);
  }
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

TEST(JudgeMessageBytesTest, NameAndCommentInUtf8OnALineEach) {
  struct Case {
    const char* what;
    Verdict verdict;
    std::string comment_cp866;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"accepted, empty comment", Verdict::Ok, "", "ok\n\n"},
      {"wrong answer", Verdict::WrongAnswer, cp("Нарушен порядок"),
       "WA Неверный ответ\nНарушен порядок\n"},
      {"a comment that starts with a space", Verdict::WrongAnswer, cp(" Точки повторились"),
       "WA Неверный ответ\n Точки повторились\n"},
      {"extra output", Verdict::ExtraOutput, "",
       "PE Неверный формат вывода\nЛишняя информация в выходном файле\n"},
      {"checker failure naming a file", Verdict::CheckerFailure,
       cp("PE Неожиданный конец файла (ans.txt)"), "Облом\nPE Неожиданный конец файла (ans.txt)\n"},
      {"the whole upper half of code page 866", Verdict::WrongAnswer, "\x80\xAF\xB0\xDF\xF0\xFF",
       "WA Неверный ответ\nАп░▀Ё\u00A0\n"},
      {"control bytes shown, so the file keeps its two lines", Verdict::CheckerFailure,
       "x (a\nb\r\x1b\x7f)", "Облом\nx (a^Jb^M^[^?)\n"},
      {"an unknown code", static_cast<Verdict>(9), "", "Облом\nНеизвестный код ???\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(judge_message_bytes(decide_report(row.verdict, Text(row.comment_cp866))), row.bytes);
  }
}

TEST_F(ValidatorDeliveryTest, EveryVerdictIsAJudgeMessageAndAnExitCodeOnly) {
  struct Case {
    Verdict verdict;
    int code;  // as reported, 0 to 4
    const char* comment;
  };
  const std::vector<Case> cases = {
      {Verdict::Ok, 0, ""},
      {Verdict::PartiallyCorrect, 1, "половина"},
      {Verdict::WrongAnswer, 2, "Нарушен порядок"},
      {Verdict::PresentationError, 3, "PE Неожиданный конец файла"},
      {Verdict::CheckerFailure, 4, "Нулевой размер клетки (in)"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.code);
    FakePlatform fake;
    fake.args = {"in", "ans", "fb/"};
    fake.files = {{"in", {""}}, {"ans", {""}}};
    fake.standard_input = FakeFile("");
    EXPECT_EQ(run([&] {
                start_run(problem_package_protocol);
                finish_check(row.verdict, Text(cp(row.comment)));
              }),
              checker_test::validator_exit(row.code));
    EXPECT_EQ(fake.written, (std::map<std::string, std::string>{
                                {"fb/judgemessage.txt", judge_message(row.code, row.comment)}}));
    EXPECT_EQ(fake.console, "") << "no terminal report, no colour";
    EXPECT_TRUE(fake.tones.empty()) << "no tone, not even for a judge error";
    EXPECT_EQ(standard_error_, "");
  }
}

TEST_F(ValidatorDeliveryTest, AcceptedOutputWithTrailingDataIsRejected) {
  FakePlatform fake;
  fake.args = {"in", "ans", "fb"};
  fake.files = {{"in", {""}}, {"ans", {""}}};
  fake.standard_input = FakeFile(" \r\n x");
  EXPECT_EQ(run([] {
              start_run(problem_package_protocol);
              finish_check(Verdict::Ok, Text());
            }),
            43);
  EXPECT_EQ(fake.written["fb/judgemessage.txt"],
            judge_message(3, "Лишняя информация в выходном файле"));
}

// Where the judge message cannot go, the run is a judge error: exit 1, nothing of the report
// written, and on standard error the message that says why.
TEST_F(ValidatorDeliveryTest, AJudgeMessageThatCannotBeWrittenIsAJudgeError) {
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
    EXPECT_EQ(run([] {
                start_run(problem_package_protocol);
                finish_check(Verdict::Ok, Text());
              }),
              1);
    for (const auto& [name, bytes] : fake.written) EXPECT_EQ(bytes, "") << name;
    for (const auto& [name, file] : before) EXPECT_EQ(fake.files[name].bytes, file.bytes) << name;
    EXPECT_EQ(standard_error_, std::string("Облом\nНевозможно создать файл результатов (") +
                                   row.failed_path + ")\n");
    EXPECT_EQ(fake.console, "");
  }
}

TEST_F(ValidatorDeliveryTest, WithoutAFeedbackDirectoryTheReportGoesToStandardError) {
  FakePlatform fake;
  EXPECT_EQ(run([] { finish_check(Verdict::Ok, Text()); }), 1)
      << "nowhere to say it was accepted: a judge error";
  EXPECT_EQ(standard_error_, "ok\n\n");
  EXPECT_TRUE(fake.written.empty());
}

}  // namespace
}  // namespace checker
