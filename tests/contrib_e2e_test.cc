// The wrapper scripts in contrib/ as a testing system runs them: the checker found on PATH, its
// verdict as the exit code of the system's convention, the report on standard error (there is
// no controlling terminal), and any argument after the answer file left to the system.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/check_cases.h"
#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

struct Convention {
  const char* script;
  std::vector<int> exit_codes;  // by the checker's verdict code, 0 to 4
};

const std::vector<Convention>& conventions() {
  static const std::vector<Convention> all = {
      {"checker-library-codes.sh", {0, 7, 1, 2, 3}},
      {"codes-0-4-5-6-7.sh", {0, 7, 5, 4, 6}},
  };
  return all;
}

std::string build_folder() {
  const std::string checker = CELLCHECK_PATH;
  return checker.substr(0, checker.rfind('/'));
}

// The checker's one console line, as it reaches standard error in a UTF-8 locale.
std::string console_line(int code, const std::string& comment) {
  return std::string(verdict_name_utf8(code)) + " " + comment + " \n";
}

class ContribTest : public testing::Test {
 protected:
  // The PATH holds the build folder alone: a cellcheck installed on the machine must never stand
  // in for the one under test (the wrappers need nothing but their shell's builtins).
  RunResult wrap(const Convention& convention, std::vector<std::string> args,
                 const std::string& path = build_folder()) {
    RunOptions options;
    options.args = std::move(args);
    options.environment = {"LC_ALL=C.UTF-8", "PATH=" + path};
    options.working_directory = dir_.path();
    return run_process(std::string(CONTRIB_DIR) + "/" + convention.script, options);
  }

  TempDir dir_;
};

TEST_F(ContribTest, EveryVerdictBecomesTheConventionsExitCode) {
  for (const Convention& convention : conventions()) {
    for (const CheckCase& row : whole_check_cases()) {
      SCOPED_TRACE(std::string(convention.script) + ": " + row.what);
      dir_.write("in.txt", row.input);
      dir_.write("out.txt", row.output);
      dir_.write("ans.txt", row.answer);
      const RunResult run = wrap(convention, {"in.txt", "out.txt", "ans.txt"});
      EXPECT_EQ(run.exit_code, convention.exit_codes[static_cast<std::size_t>(row.code)]);
      EXPECT_EQ(run.standard_error, console_line(row.code, row.comment));
    }
  }
}

// Every verdict code of the framework, also those the cell-list check never gives: a program
// that reports whatever its input file names stands in for the checker on PATH.
TEST_F(ContribTest, EveryVerdictCodeOfTheFrameworkIsMapped) {
  ::mkdir(dir_.file("bin").c_str(), 0755);
  ASSERT_EQ(::symlink(REPORT_DRIVER_PATH, dir_.file("bin/cellcheck").c_str()), 0);
  dir_.write("out.txt", "");
  dir_.write("ans.txt", "");
  for (const Convention& convention : conventions()) {
    for (int verdict = 0; verdict <= 6; ++verdict) {
      SCOPED_TRACE(std::string(convention.script) + ": verdict " + std::to_string(verdict));
      dir_.write("in.txt", std::to_string(verdict) + " 0");
      // ExtraOutput is reported as a presentation error, an unknown code as a failure.
      const int reported = verdict == 5 ? 3 : verdict == 6 ? 4 : verdict;
      EXPECT_EQ(wrap(convention, {"in.txt", "out.txt", "ans.txt"}, dir_.file("bin")).exit_code,
                convention.exit_codes[static_cast<std::size_t>(reported)]);
    }
  }
}

TEST_F(ContribTest, AReportFileArgumentStaysTheSystemsOwn) {
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("out.txt", "6 3 4 3 2 3");
  dir_.write("ans.txt", "3");
  for (const Convention& convention : conventions()) {
    SCOPED_TRACE(convention.script);
    const RunResult run = wrap(convention, {"in.txt", "out.txt", "ans.txt", "report.txt", "-flag"});
    EXPECT_EQ(run.exit_code, convention.exit_codes[2]) << "the verdict, not a result file's 0";
    EXPECT_EQ(run.standard_error, console_line(2, "Нарушен порядок"));
    EXPECT_EQ(dir_.read("report.txt"), "<none>");
  }
}

// A wrapper run wrongly, or with no checker to run, is the convention's check failure, never a
// verdict on the contestant.
TEST_F(ContribTest, ArgumentsMissingOrNoCheckerAreACheckFailure) {
  for (const Convention& convention : conventions()) {
    SCOPED_TRACE(convention.script);
    const RunResult too_few = wrap(convention, {"in.txt", "out.txt"});
    EXPECT_EQ(too_few.exit_code, convention.exit_codes[4]);
    EXPECT_EQ(too_few.standard_error,
              console_line(4,
                           "Программа должна запускаться с параметрами: <INPUT-FILE> "
                           "<OUTPUT-FILE> <ANSWER-FILE> [<Result_File>]"));
    ::mkdir(dir_.file("empty-bin").c_str(), 0755);
    const RunResult no_checker =
        wrap(convention, {"in.txt", "out.txt", "ans.txt"}, dir_.file("empty-bin"));
    EXPECT_EQ(no_checker.exit_code, convention.exit_codes[4]);
  }
}

}  // namespace
}  // namespace checker_test
