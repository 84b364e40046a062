// The sum checker of example-checker/ as processes, in both protocols: the result file and exit
// code of its own, and the judge message and exit code of a problem-package validator. The rows
// are the check's cases.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

// The files are named in.txt, out.txt and ans.txt.
std::vector<CheckCase> sum_cases() {
  // A row holds its title, input, output, answer, verdict code and comment. In the second, $10 is
  // hexadecimal 16, so -5 + 16 + 7 = 18. Where the output is at fault the code is 2 or 3; a fault
  // in the jury's files gives 4 and names the file in brackets.
  return {
      {"the sum", "1 2 3\n", "6\n", "6", 0, ""},
      {"signs, hexadecimal, blanks", "-5\t$10\r\n+7", " 18 ", "18", 0, ""},
      {"no integers add up to 0", "", "0", "0", 0, ""},
      {"another sum", "1 2 3", "7", "6", 2, "Неверная сумма"},
      {"more after the sum", "1 2", "3 4", "3", 3, "Лишняя информация в выходном файле"},
      {"not an integer", "1 2", "three", "3", 3, "PE Вместо \"three\" ожидалось дл. целое"},
      {"no output", "1 2", "", "3", 3, "PE Неожиданный конец файла"},
      {"the jury's answer is not the sum", "1 2", "3", "4", 4,
       "Ответ жюри не равен сумме (ans.txt)"},
      {"the input holds a word", "1 x", "1", "1", 4,
       "PE Вместо \"x\" ожидалось дл. целое (in.txt)"},
  };
}

class SumCheckerTest : public testing::Test {
 protected:
  // The names must stay as they are, since the comments of the code 4 rows quote them.
  void write(const CheckCase& row) {
    dir_.write("in.txt", row.input);
    dir_.write("out.txt", row.output);
    dir_.write("ans.txt", row.answer);
  }
  // Running inside the folder lets the arguments be bare names, so the messages show "ans.txt"
  // without a path. The arguments and folder set in options are overwritten.
  RunResult run(const char* program, std::vector<std::string> args, RunOptions options = {}) {
    options.args = std::move(args);
    options.working_directory = dir_.path();
    return run_process(program, options);
  }

  TempDir dir_;
};

// Each row runs again without a result file, where the exit code must carry the verdict itself.
TEST_F(SumCheckerTest, ItsOwnProtocolWritesTheResultFile) {
  for (const CheckCase& row : sum_cases()) {
    SCOPED_TRACE(row.what);
    write(row);
    // Keeps a run that writes nothing from passing on the last row's file.
    std::remove(dir_.file("res.txt").c_str());
    const RunResult run = this->run(SUM_CHECKER_PATH, {"in.txt", "out.txt", "ans.txt", "res.txt"});
    EXPECT_EQ(run.exit_code, row.code == 4 ? 4 : 0);
    EXPECT_EQ(dir_.read("res.txt"), result_file(row.code, row.comment));
    EXPECT_EQ(this->run(SUM_CHECKER_PATH, {"in.txt", "out.txt", "ans.txt"}).exit_code, row.code);
  }
}

// The same rows hold for both programs because the check is shared; only the way in and out
// differs. The output comes on standard input, and the message goes into the feedback folder made
// above.
TEST_F(SumCheckerTest, AsAProblemPackageValidator) {
  ::mkdir(dir_.file("feedback").c_str(), 0755);
  for (const CheckCase& row : sum_cases()) {
    SCOPED_TRACE(row.what);
    write(row);
    std::remove(dir_.file("feedback/judgemessage.txt").c_str());
    RunOptions options;
    options.standard_input_file = dir_.file("out.txt");
    const RunResult run = this->run(SUM_VALIDATOR_PATH, {"in.txt", "ans.txt", "feedback"}, options);
    EXPECT_EQ(run.exit_code, validator_exit(row.code));
    EXPECT_EQ(dir_.read("feedback/judgemessage.txt"), judge_message(row.code, row.comment));
  }
}

}  // namespace
}  // namespace checker_test
