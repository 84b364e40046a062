// The package's output validator, built by its own build script from package_sources.txt,
// against cellcheck-validator as CMake builds it: on every whole check, every row of the package's
// own, with and without the package's flag, and on the shipped examples, the two give the same
// exit code, judge message, standard output and standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "testing/cells/check_cases.h"
#include "testing/cells/shipped_examples.h"
#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

struct Judged {
  int exit_code;
  std::string judge_message;
  std::string standard_output;
  std::string standard_error;
};

void expect_same(const Judged& package, const Judged& cmake) {
  EXPECT_EQ(package.exit_code, cmake.exit_code);
  EXPECT_EQ(package.judge_message, cmake.judge_message);
  EXPECT_EQ(package.standard_output, cmake.standard_output);
  EXPECT_EQ(package.standard_error, cmake.standard_error);
}

// One program on files of `dir`, the output on standard input, as a judge runs it.
Judged judge(const char* program, const TempDir& dir, const std::string& input,
             const std::string& answer, const std::string& output,
             const std::vector<std::string>& flags) {
  std::remove(dir.file("feedback/judgemessage.txt").c_str());
  RunOptions options;
  options.args = {input, answer, "feedback/"};
  options.args.insert(options.args.end(), flags.begin(), flags.end());
  options.standard_input_file = output;
  options.working_directory = dir.path();
  const RunResult run = run_process(program, options);
  return {run.exit_code, dir.read("feedback/judgemessage.txt"), run.standard_output,
          run.standard_error};
}

class ValidatorsAgree : public testing::Test {
 protected:
  void SetUp() override {
    // The package is for judges on Linux: another build's programs have no such twin.
    if (!testing_own_programs()) GTEST_SKIP() << "the package's validator is a Linux program";
    ::mkdir(dir_.file("feedback").c_str(), 0755);
  }

  void expect_agreement(const CheckCase& row, const std::vector<std::string>& flags) {
    dir_.write("in.txt", row.input);
    dir_.write("ans.txt", row.answer);
    const std::string output = dir_.write("out.txt", row.output);
    const Judged cmake = judge(CELLCHECK_VALIDATOR_PATH, dir_, "in.txt", "ans.txt", output, flags);
    expect_same(judge(PACKAGE_VALIDATOR_PATH, dir_, "in.txt", "ans.txt", output, flags), cmake);
  }

  TempDir dir_;
};

TEST_F(ValidatorsAgree, OnEveryWholeCheckWithAndWithoutThePackagesFlag) {
  for (const CheckCase& row : whole_check_cases()) {
    for (const std::vector<std::string>& flags :
         std::vector<std::vector<std::string>>{{}, {"grid_corners"}}) {
      SCOPED_TRACE(std::string(row.what) + (flags.empty() ? "" : ", grid_corners"));
      expect_agreement(row, flags);
    }
  }
  for (const PackageCheckCase& row : package_check_cases()) {
    SCOPED_TRACE(row.check.what);
    expect_agreement(row.check, row.flags);
  }
}

TEST_F(ValidatorsAgree, OnTheShippedExamples) {
  for (const ShippedExample& example : shipped_examples()) {
    SCOPED_TRACE(example.folder);
    const std::string input = example.file("input.txt");
    const std::string answer = example.file("answer.txt");
    const std::string output = example.file("output.txt");
    expect_same(judge(PACKAGE_VALIDATOR_PATH, dir_, input, answer, output, {}),
                judge(CELLCHECK_VALIDATOR_PATH, dir_, input, answer, output, {}));
  }
}

}  // namespace
}  // namespace checker_test
