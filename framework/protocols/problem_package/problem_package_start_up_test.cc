#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/input/check_stream.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/problem_package/problem_package_protocol.h"
#include "framework/protocols/problem_package/validator_delivery.h"
#include "testing/fake_platform.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::judge_message;

// With no feedback directory named, the usage error has nowhere to go but standard error.
TEST(StartValidationTest, FewerThanThreeArgumentsAreAJudgeErrorOnStandardError) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"in"}, {"in", "ans"}}) {
    SCOPED_TRACE(args.size());
    FakePlatform fake;
    fake.args = args;
    fake.files = {{"in", {"1"}}, {"ans", {"2"}}};
    fake.standard_input = FakeFile("3");
    EXPECT_EQ(exit_code_of([] { start_run(problem_package_protocol); }), 1);
    EXPECT_EQ(fake.standard_error,
              "Облом\nПрограмма должна запускаться с параметрами: <INPUT-FILE> <ANSWER-FILE> "
              "<FEEDBACK-DIR> < <OUTPUT-FILE>\n");
    EXPECT_TRUE(fake.written.empty());
    EXPECT_EQ(fake.console, "");
    EXPECT_TRUE(fake.tones.empty());
    EXPECT_EQ(fake.open_readers, 0) << "no file was opened";
  }
}

TEST(StartValidationTest, OpensInputStandardInputAndAnswerIgnoringFurtherArguments) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"in", "ans", "fb"}, {"in", "ans", "fb", "case_sensitive", "float_tolerance", "1e-6"}}) {
    SCOPED_TRACE(args.size());
    FakePlatform fake;
    fake.args = args;
    fake.files = {{"in", {"5"}}, {"ans", {"7"}}};
    fake.standard_input = FakeFile("6");
    start_run(problem_package_protocol);
    EXPECT_EQ(start_up().report_to, "fb");
    EXPECT_EQ(start_up().flags, std::vector<std::string>(args.begin() + 3, args.end()))
        << "kept for the program";
    EXPECT_EQ(input_stream.read_long(), 5);
    EXPECT_EQ(output_stream.read_long(), 6);
    EXPECT_EQ(answer_stream.read_long(), 7);
    EXPECT_EQ(output_stream.name(), Text("stdin"));
    EXPECT_EQ(output_stream.path(), "") << "there is no name to open standard input by again";
  }
}

// Standard input is the output file under another name: the faults of what it holds are the
// contestant's as the output file's are, and the machine's are a judge error. A standard input
// that is closed or cannot be read at all is the testing system's set-up: a judge error, its
// reason on standard error as well.
TEST(StartValidationTest, StandardInputIsBlamedAsTheOutputFile) {
  struct Case {
    const char* what;
    std::optional<FakeFile> standard_input;
    std::optional<Platform::OpenFailure> fault;
    int code;
    const char* comment;
    bool on_standard_error = false;
  };
  const std::vector<Case> cases = {
      {"closed", std::nullopt, std::nullopt, 4, "Стандартный ввод закрыт", true},
      {"not readable (a directory)", FakeFile(""), Platform::OpenFailure::NotReadable, 4,
       "Стандартный ввод не читается", true},
      {"no descriptors left", FakeFile(""), Platform::OpenFailure::Environment, 4,
       "Невозможно открыть файл stdin"},
      {"a read error", FakeFile("12 34", 3), std::nullopt, 4, "Ошибка чтения stdin"},
      {"cut short", FakeFile("12"), std::nullopt, 3, "PE Неожиданный конец файла"},
      {"not an integer", FakeFile("12 x"), std::nullopt, 3, "PE Вместо \"x\" ожидалось дл. целое"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.args = {"in", "ans", "fb"};
    fake.files = {{"in", {"5"}}, {"ans", {"7"}}};
    fake.standard_input = row.standard_input;
    fake.standard_input_fault = row.fault;
    EXPECT_EQ(exit_code_of([] {
                start_run(problem_package_protocol);
                (void)output_stream.read_long();
                (void)output_stream.read_long();
              }),
              checker_test::validator_exit(row.code));
    EXPECT_EQ(fake.written["fb/judgemessage.txt"], judge_message(row.code, row.comment));
    EXPECT_EQ(fake.standard_error,
              row.on_standard_error ? judge_message(row.code, row.comment) : "");
  }
}

// Where descriptors are numbered, a file opened while standard input is closed would take its
// number and be read as the output: standard input is opened before any file.
TEST(StartValidationTest, AnUnreadableStandardInputIsReportedBeforeAnyFileIsOpened) {
  FakePlatform fake;
  fake.args = {"in", "ans", "fb"};
  fake.files = {{"in", {"5"}}, {"ans", {"7"}}};
  EXPECT_EQ(exit_code_of([] { start_run(problem_package_protocol); }), 1);
  EXPECT_EQ(fake.open_readers, 0) << "neither the input nor the answer file was opened";
}

TEST(StartValidationTest, JuryFileFaultsNameTheFile) {
  FakePlatform fake;
  fake.args = {"in", "none.txt", "fb"};
  fake.files = {{"in", {"5"}}};
  fake.standard_input = FakeFile("6");
  EXPECT_EQ(exit_code_of([] {
              start_run(problem_package_protocol);
              (void)answer_stream.read_long();
            }),
            1);
  EXPECT_EQ(fake.written["fb/judgemessage.txt"],
            judge_message(4, "PE Неожиданный конец файла (none.txt)"));
}

}  // namespace
}  // namespace checker
