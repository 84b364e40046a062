// The problem-package output validator as a process: the output on standard input (a pipe or a
// file), FEEDBACK_DIR/judgemessage.txt and the exit code out, and nothing on any terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "testing/cells/check_cases.h"
#include "testing/cells/shipped_examples.h"
#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

// How the output reaches the validator's standard input.
enum class Feed { Pipe, File };

constexpr char kUsage[] =
    "Программа должна запускаться с параметрами: <INPUT-FILE> <ANSWER-FILE> <FEEDBACK-DIR> < "
    "<OUTPUT-FILE>";

std::string judge_error(const std::string& unwritten_path) {
  return judge_message(4, "Невозможно создать файл результатов (" + unwritten_path + ")");
}

// The files of a CheckCase are in.txt, out.txt and ans.txt in a fresh folder beside feedback/,
// and the validator runs there, as a testing system runs it in a folder of its own.
class ValidatorTest : public testing::Test {
 protected:
  ValidatorTest() { ::mkdir(dir_.file("feedback").c_str(), 0755); }
  void SetUp() override {
    const std::string not_honoured = kernels_switch_not_honoured(CELLCHECK_EXPLAIN_PATH);
    if (!not_honoured.empty()) GTEST_SKIP() << not_honoured;
  }

  RunResult validate(const CheckCase& row, Feed feed, std::vector<std::string> extra = {}) {
    dir_.write("in.txt", row.input);
    dir_.write("ans.txt", row.answer);
    std::remove(dir_.file("feedback/judgemessage.txt").c_str());
    RunOptions options;
    options.args = {"in.txt", "ans.txt", "feedback/"};
    options.args.insert(options.args.end(), extra.begin(), extra.end());
    if (feed == Feed::Pipe) {
      options.standard_input_bytes = row.output;
    } else {
      options.standard_input_file = dir_.write("out.txt", row.output);
    }
    options.working_directory = dir_.path();
    return run_process(CELLCHECK_VALIDATOR_PATH, options);
  }

  RunResult run(std::vector<std::string> args, RunOptions options = {}) {
    options.args = std::move(args);
    options.working_directory = dir_.path();
    return run_process(CELLCHECK_VALIDATOR_PATH, options);
  }

  std::string judge_message_written() const { return dir_.read("feedback/judgemessage.txt"); }

  TempDir dir_;
};

TEST_F(ValidatorTest, VerdictsEndToEndFromAPipeAndFromAFile) {
  // The table's comments name the output file nowhere, so they hold here as they are.
  for (const CheckCase& row : whole_check_cases()) {
    const Outcome outcome = row.as_package.value_or(Outcome{row.code, row.comment});
    for (const Feed feed : {Feed::Pipe, Feed::File}) {
      SCOPED_TRACE(std::string(row.what) + (feed == Feed::Pipe ? ", pipe" : ", file"));
      const RunResult run = validate(row, feed);
      EXPECT_EQ(run.exit_code, validator_exit(outcome.code));
      EXPECT_EQ(judge_message_written(), judge_message(outcome.code, outcome.comment));
      EXPECT_EQ(run.standard_output, "");
      EXPECT_EQ(run.standard_error, "");
    }
  }
}

// What a package asks beyond the checker: the answer as a count or a correct list, and the flags.
TEST_F(ValidatorTest, AnswerFormsAndFlags) {
  for (const PackageCheckCase& row : package_check_cases()) {
    SCOPED_TRACE(row.check.what);
    const RunResult run = validate(row.check, Feed::Pipe, row.flags);
    EXPECT_EQ(run.exit_code, validator_exit(row.check.code));
    EXPECT_EQ(judge_message_written(),
              row.comment_as_written
                  ? std::string(verdict_name_utf8(row.check.code)) + "\n" + row.check.comment + "\n"
                  : judge_message(row.check.code, row.check.comment));
    EXPECT_EQ(run.standard_output, "");
    EXPECT_EQ(run.standard_error, "");
  }
}

TEST_F(ValidatorTest, ShippedExamplesGiveTheirVerdictsAndNothingOnTheTerminal) {
  for (const ShippedExample& example : shipped_examples()) {
    SCOPED_TRACE(example.folder);
    RunOptions options;
    options.standard_input_file = example.file("output.txt");
    options.with_terminal = true;
    std::remove(dir_.file("feedback/judgemessage.txt").c_str());
    const RunResult run = this->run(
        {example.file("input.txt"), example.file("answer.txt"), dir_.file("feedback")}, options);
    EXPECT_EQ(run.exit_code, validator_exit(example.exit_code));
    EXPECT_EQ(judge_message_written(), example.verdict + "\n" + example.comment + "\n");
    EXPECT_EQ(run.terminal, "") << "no terminal report, no colour, no bell";
    EXPECT_EQ(run.standard_output, "");
    EXPECT_EQ(run.standard_error, "");
  }
}

TEST_F(ValidatorTest, ArgumentsAfterTheFeedbackDirectoryAreIgnored) {
  const CheckCase accepted = {"accepted", "2 3 3 5 4", "4 3 6 3 2 3", "3", 0, ""};
  const RunResult run = validate(accepted, Feed::Pipe, {"case_sensitive", "float_tolerance", "1"});
  EXPECT_EQ(run.exit_code, 42);
  EXPECT_EQ(judge_message_written(), "ok\n\n");
}

TEST_F(ValidatorTest, FewerThanThreeArgumentsAreAJudgeErrorOnStandardError) {
  dir_.write("in.txt", "2 3 3 5 4");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"in.txt"}, {"in.txt", "feedback"}}) {
    SCOPED_TRACE(args.size());
    RunOptions options;
    options.standard_input_bytes = "4 3";
    const RunResult run = this->run(args, options);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, judge_message(4, kUsage));
    EXPECT_EQ(judge_message_written(), "<none>");
  }
}

// A feedback directory that is missing, is not a directory, or cannot take a file: a judge error
// with the reason on standard error, whatever the verdict would have been.
TEST_F(ValidatorTest, AFeedbackDirectoryThatCannotTakeTheMessageIsAJudgeError) {
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("ans.txt", "3");
  dir_.write("a-file", "");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"missing", "missing/judgemessage.txt"},
      {"missing/", "missing/judgemessage.txt"},
      {"a-file", "a-file/judgemessage.txt"},
      {"/proc", "/proc/judgemessage.txt"},
      {"", ""},
  };
  for (const auto& [directory, path] : cases) {
    SCOPED_TRACE(directory);
    RunOptions options;
    options.standard_input_bytes = "4 3 6 3 2 3";
    const RunResult run = this->run({"in.txt", "ans.txt", directory}, options);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, judge_error(path));
    EXPECT_EQ(dir_.read("missing"), "<none>") << "no directory is made";
    EXPECT_EQ(dir_.read("a-file"), "");
  }
}

TEST_F(ValidatorTest, JuryFileFaultsAreJudgeErrorsThatNameTheFile) {
  struct Case {
    std::string input;
    std::string answer;
    const char* comment;
  };
  const std::vector<Case> cases = {
      {"in.txt", "/proc/self/mem", "Ошибка чтения /proc/self/mem (/proc/self/mem)"},
      {"in.txt", "none.txt", "PE Неожиданный конец файла (none.txt)"},
      {"none.txt", "ans.txt", "PE Неожиданный конец файла (none.txt)"},
      {"bad-in.txt", "ans.txt", "PE Слишком большое число (ожидалось целое) (bad-in.txt)"},
      {"in.txt", "ответ.txt", "PE Неожиданный конец файла (ответ.txt)"},
  };
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("bad-in.txt", "2 3 99999 5 4");
  dir_.write("ans.txt", "3");
  for (const Case& row : cases) {
    SCOPED_TRACE(row.comment);
    RunOptions options;
    options.standard_input_bytes = "4 3 6 3 2 3";
    const RunResult run = this->run({row.input, row.answer, "feedback"}, options);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(judge_message_written(), judge_message(4, row.comment));
    EXPECT_EQ(run.standard_error, "");
  }
}

// A file name that is showable UTF-8 appears as itself in the judge message and on standard
// error; any other as code page 866, as every byte once did.
TEST_F(ValidatorTest, FileNamesInUtf8AppearAsThemselves) {
  if (!testing_own_programs()) {
    GTEST_SKIP() << "a Windows program is given names as characters and shows them in code page "
                    "866, as the checker's name rows hold";
  }
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("ans.txt", "3");
  struct Case {
    std::string answer;
    std::string directory;
    std::string message;  // the judge message, or standard error where there is none
  };
  const std::vector<Case> cases = {
      {"答え.txt", "feedback", "Облом\nPE Неожиданный конец файла (答え.txt)\n"},
      {"\xff\xc2\x85.txt", "feedback", "Облом\nPE Неожиданный конец файла (\u00A0┬Е.txt)\n"},
      {"ans.txt", "нет", "Облом\nНевозможно создать файл результатов (нет/judgemessage.txt)\n"},
      {"ans.txt", "\xd1", "Облом\nНевозможно создать файл результатов (╤/judgemessage.txt)\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.message);
    std::remove(dir_.file("feedback/judgemessage.txt").c_str());
    RunOptions options;
    options.standard_input_bytes = "4 3 6 3 2 3";
    const RunResult run = this->run({"in.txt", row.answer, row.directory}, options);
    EXPECT_EQ(run.exit_code, 1);
    if (row.directory == "feedback") {
      EXPECT_EQ(judge_message_written(), row.message);
      EXPECT_EQ(run.standard_error, "");
    } else {
      EXPECT_EQ(run.standard_error, row.message);
    }
  }
}

// The feedback file must never replace what the validator reads: the input or answer file, or
// the file on standard input, under any name.
TEST_F(ValidatorTest, AFeedbackFileThatIsAFileBeingReadIsRefusedAndLeftAlone) {
  const std::string grid = "2 3 3 5 4";
  const std::string output = "4 3 6 3 2 3";
  struct Case {
    const char* what;
    std::string input;
    std::string answer;
    std::string standard_input;
    bool exists = true;  // whether feedback/judgemessage.txt is there before the run
  };
  const std::vector<Case> cases = {
      {"the input", "feedback/judgemessage.txt", "ans.txt", "out.txt"},
      {"the answer", "in.txt", "feedback/judgemessage.txt", "out.txt"},
      {"a missing answer", "in.txt", "feedback/judgemessage.txt", "out.txt", false},
      {"the input by another spelling", "./feedback/../feedback/judgemessage.txt", "ans.txt",
       "out.txt"},
      {"the output on standard input", "in.txt", "ans.txt", "feedback/judgemessage.txt"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    std::remove(dir_.file("feedback/judgemessage.txt").c_str());
    dir_.write("in.txt", grid);
    dir_.write("ans.txt", "3");
    dir_.write("out.txt", output);
    const std::string kept = row.standard_input != "out.txt" ? output
                             : row.input != "in.txt"         ? grid
                                                             : "3";
    if (row.exists) dir_.write("feedback/judgemessage.txt", kept);
    RunOptions options;
    options.standard_input_file = dir_.file(row.standard_input);
    const RunResult run = this->run({row.input, row.answer, "feedback"}, options);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, judge_error("feedback/judgemessage.txt"));
    EXPECT_EQ(judge_message_written(), row.exists ? kept : "<none>");
  }
}

TEST_F(ValidatorTest, EveryPrefixOfAPipedOutputEndsInOneVerdict) {
  const std::string output = "4 3\r\n6 3\r\n2 3\r\n";
  for (std::size_t length = 0; length <= output.size(); ++length) {
    SCOPED_TRACE(length);
    const RunResult run =
        validate({"prefix", "2 3 3 5 4", output.substr(0, length), "3", 0, ""}, Feed::Pipe);
    EXPECT_TRUE(run.exit_code == 42 || run.exit_code == 43) << run.exit_code;
    const std::string bytes = judge_message_written();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2) << bytes;
  }
}

}  // namespace
}  // namespace checker_test
