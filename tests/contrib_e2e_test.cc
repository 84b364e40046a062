// The wrapper scripts in contrib/ as a testing system runs them: the checker found beside the
// wrapper or on PATH, its verdict in the system's convention (an exit code, or a score on
// standard output and a message on standard error), the report on standard error (there is no
// controlling terminal), and any argument after the third left to the system.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/cells/check_cases.h"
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

constexpr char kComparator[] = "ioi-style-comparator.sh";

// The build's copy of a wrapper, which finds the checker built beside its folder, and the
// source's, which finds none of its own: tests that put a stand-in on PATH run that one.
std::string build_copy(const std::string& script) { return CONTRIB_BUILD_DIR "/" + script; }
std::string source_copy(const std::string& script) { return CONTRIB_DIR "/" + script; }

// The checker's one console line, as it reaches standard error in a UTF-8 locale.
std::string console_line(int code, const std::string& comment) {
  return std::string(verdict_name_utf8(code)) + " " + comment + " \n";
}

// The comparator's message: the verdict name, then a space and the comment when there is one.
std::string message_line(int code, const std::string& comment) {
  return std::string(verdict_name_utf8(code)) + (comment.empty() ? "" : " " + comment) + "\n";
}

// Where a program of this name lies on the test's own PATH.
std::string on_test_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (folder.empty()) continue;
    std::string candidate = folder;
    candidate += "/";
    candidate += name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

class ContribTest : public testing::Test {
 protected:
  // The wrappers are shell scripts over the checker of this build: another build's programs
  // (run under a launcher) are none of theirs.
  void SetUp() override {
    if (!testing_own_programs()) GTEST_SKIP() << "the wrappers run this build's checker";
    // The PATH the wrappers get: the system programs the comparator needs besides the checker,
    // each linked into a folder of the test's own, and never a cellcheck, so that one installed
    // on the machine cannot stand in for the one under test.
    std::filesystem::create_directory(dir_.file("tools"));
    for (const char* tool : {"awk", "iconv", "mktemp", "rm", "tr"}) {
      const std::string found = on_test_path(tool);
      ASSERT_FALSE(found.empty()) << tool << " is not on PATH";
      ASSERT_EQ(::symlink(found.c_str(), dir_.file(std::string("tools/") + tool).c_str()), 0);
    }
    std::filesystem::create_directory(dir_.file("tmp"));
  }

  // A stand-in for the checker: a program that reports whatever verdict its input file names,
  // in a folder of its own.
  std::string stand_in_folder() {
    std::string folder = dir_.file("stand-in");
    if (!std::filesystem::exists(folder)) {
      std::filesystem::create_directory(folder);
      EXPECT_EQ(::symlink(REPORT_DRIVER_PATH, (folder + "/cellcheck").c_str()), 0);
    }
    return folder;
  }

  RunResult wrap(const std::string& wrapper, std::vector<std::string> args,
                 const std::string& path_before_tools = "",
                 const std::vector<std::string>& more_environment = {}) {
    RunOptions options;
    options.args = std::move(args);
    options.environment = {
        "LC_ALL=C.UTF-8", "TMPDIR=" + dir_.file("tmp"),
        "PATH=" + (path_before_tools.empty() ? "" : path_before_tools + ":") + dir_.file("tools")};
    options.environment.insert(options.environment.end(), more_environment.begin(),
                               more_environment.end());
    options.working_directory = dir_.path();
    return run_process(wrapper, options);
  }

  void write_case(const CheckCase& row) {
    dir_.write("in.txt", row.input);
    dir_.write("out.txt", row.output);
    dir_.write("ans.txt", row.answer);
  }

  bool private_folders_removed() const { return std::filesystem::is_empty(dir_.file("tmp")); }

  TempDir dir_;
};

TEST_F(ContribTest, EveryVerdictBecomesTheConventionsExitCode) {
  for (const Convention& convention : conventions()) {
    for (const CheckCase& row : whole_check_cases()) {
      SCOPED_TRACE(std::string(convention.script) + ": " + row.what);
      write_case(row);
      const RunResult run = wrap(build_copy(convention.script), {"in.txt", "out.txt", "ans.txt"});
      EXPECT_EQ(run.exit_code, convention.exit_codes[static_cast<std::size_t>(row.code)]);
      EXPECT_EQ(run.standard_error, console_line(row.code, row.comment));
    }
  }
}

// The correct output the system names second is the answer file; the contestant's comes third.
TEST_F(ContribTest, TheComparatorScoresEveryVerdict) {
  for (const CheckCase& row : whole_check_cases()) {
    SCOPED_TRACE(row.what);
    write_case(row);
    const RunResult run = wrap(build_copy(kComparator), {"in.txt", "ans.txt", "out.txt"});
    if (row.code == 4) {
      EXPECT_EQ(run.exit_code, 1) << "a checker failure is the system's judge error";
      EXPECT_EQ(run.standard_output, "") << "and no score";
    } else {
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_EQ(run.standard_output, row.code == 0 ? "1.0\n" : "0.0\n");
    }
    EXPECT_EQ(run.standard_error, message_line(row.code, row.comment));
    EXPECT_TRUE(private_folders_removed());
  }
}

// Every verdict code of the framework, also those the cell-list check never gives, from the
// stand-in on PATH.
TEST_F(ContribTest, EveryVerdictCodeOfTheFrameworkIsMapped) {
  dir_.write("out.txt", "");
  dir_.write("ans.txt", "");
  for (int verdict = 0; verdict <= 6; ++verdict) {
    SCOPED_TRACE("verdict " + std::to_string(verdict));
    dir_.write("in.txt", std::to_string(verdict) + " 0");
    // ExtraOutput is reported as a presentation error, an unknown code as a failure.
    const int reported = verdict == 5 ? 3 : verdict == 6 ? 4 : verdict;
    for (const Convention& convention : conventions()) {
      SCOPED_TRACE(convention.script);
      EXPECT_EQ(
          wrap(source_copy(convention.script), {"in.txt", "out.txt", "ans.txt"}, stand_in_folder())
              .exit_code,
          convention.exit_codes[static_cast<std::size_t>(reported)]);
    }
    const RunResult scored = wrap(source_copy(kComparator), {"in.txt", "ans.txt", "out.txt"},
                                  stand_in_folder(), {"REPORT_COMMENT=fine"});
    const std::string comment = verdict == 5 ? "Лишняя информация в выходном файле"
                                : verdict == 6 ? "Неизвестный код ???"
                                               : "fine";
    EXPECT_EQ(scored.standard_error, message_line(reported, comment));
    EXPECT_EQ(scored.exit_code, reported == 4 ? 1 : 0);
    EXPECT_EQ(scored.standard_output, reported == 4   ? ""
                                      : reported == 0 ? "1.0\n"
                                                      : "0.0\n")
        << "partially correct carries no points";
  }
}

// A comment can carry a contestant's bytes: the message shows control bytes as the terminal does
// and stays one line, whatever the comment holds.
TEST_F(ContribTest, TheComparatorsMessageIsOneVisibleLine) {
  dir_.write("in.txt", "2 0");
  dir_.write("out.txt", "");
  dir_.write("ans.txt", "");
  const RunResult hostile =
      wrap(source_copy(kComparator), {"in.txt", "ans.txt", "out.txt"}, stand_in_folder(),
           {std::string("REPORT_COMMENT=\x1b[2J\r\nsecond\t\x7f\x01 ")});
  EXPECT_EQ(hostile.standard_error, message_line(2, "^[[2J^M^Jsecond^I^?^A "));

  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("out.txt", std::string("4 3 a\0b", 7));
  dir_.write("ans.txt", "3");
  const RunResult nul = wrap(build_copy(kComparator), {"in.txt", "ans.txt", "out.txt"});
  EXPECT_EQ(nul.standard_output, "0.0\n");
  EXPECT_EQ(nul.standard_error, message_line(3, "PE Вместо \"a^@b\" ожидалось дл. целое"));
}

TEST_F(ContribTest, AReportFileArgumentStaysTheSystemsOwn) {
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("out.txt", "6 3 4 3 2 3");
  dir_.write("ans.txt", "3");
  for (const Convention& convention : conventions()) {
    SCOPED_TRACE(convention.script);
    const RunResult run = wrap(build_copy(convention.script),
                               {"in.txt", "out.txt", "ans.txt", "report.txt", "-flag"});
    EXPECT_EQ(run.exit_code, convention.exit_codes[2]) << "the verdict, not a result file's 0";
    EXPECT_EQ(run.standard_error, console_line(2, "Нарушен порядок"));
    EXPECT_EQ(dir_.read("report.txt"), "<none>");
  }
  const RunResult scored =
      wrap(build_copy(kComparator), {"in.txt", "ans.txt", "out.txt", "report.txt", "-flag"});
  EXPECT_EQ(scored.exit_code, 0);
  EXPECT_EQ(scored.standard_output, "0.0\n");
  EXPECT_EQ(scored.standard_error, message_line(2, "Нарушен порядок"));
  EXPECT_EQ(dir_.read("report.txt"), "<none>");
}

// A wrapper run wrongly, or with no checker to run, is the convention's check failure, never a
// verdict on the contestant; the comparator then prints no score and says why.
TEST_F(ContribTest, ArgumentsMissingOrNoCheckerAreACheckFailure) {
  const std::string usage =
      "Программа должна запускаться с параметрами: <INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> "
      "[<Result_File>]";
  for (const Convention& convention : conventions()) {
    SCOPED_TRACE(convention.script);
    const RunResult too_few = wrap(build_copy(convention.script), {"in.txt", "out.txt"});
    EXPECT_EQ(too_few.exit_code, convention.exit_codes[4]);
    EXPECT_EQ(too_few.standard_error, console_line(4, usage));
    const RunResult no_checker =
        wrap(source_copy(convention.script), {"in.txt", "out.txt", "ans.txt"});
    EXPECT_EQ(no_checker.exit_code, convention.exit_codes[4]);
  }
  const RunResult too_few = wrap(build_copy(kComparator), {"in.txt", "ans.txt"});
  EXPECT_EQ(too_few.exit_code, 1);
  EXPECT_EQ(too_few.standard_output, "");
  EXPECT_EQ(too_few.standard_error,
            "usage: ioi-style-comparator.sh INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT\n");
  const RunResult no_checker = wrap(source_copy(kComparator), {"in.txt", "ans.txt", "out.txt"});
  EXPECT_EQ(no_checker.exit_code, 1);
  EXPECT_EQ(no_checker.standard_output, "");
  EXPECT_EQ(no_checker.standard_error, "cellcheck: not found\n");
}

// The comparator's result file goes to a folder of its own in TMPDIR; where none can be made,
// the run is a judge error.
TEST_F(ContribTest, TheComparatorNeedsAPrivateFolder) {
  write_case(whole_check_cases().front());
  RunOptions options;
  options.args = {"in.txt", "ans.txt", "out.txt"};
  options.environment = {"LC_ALL=C.UTF-8", "TMPDIR=" + dir_.file("missing"),
                         "PATH=" + dir_.file("tools")};
  options.working_directory = dir_.path();
  const RunResult run = run_process(build_copy(kComparator), options);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error,
            "cellcheck: cannot make a private folder in " + dir_.file("missing") + "\n");
}

// A system program the comparator needs that is missing from PATH is named: never taken for a
// checker that wrote no result file.
TEST_F(ContribTest, TheComparatorNamesAToolItLacks) {
  write_case(whole_check_cases().front());
  for (const char* tool : {"awk", "iconv", "mktemp", "rm", "tr"}) {
    SCOPED_TRACE(tool);
    const std::string link = dir_.file(std::string("tools/") + tool);
    const std::string target = std::filesystem::read_symlink(link).string();
    std::filesystem::remove(link);
    const RunResult run = wrap(build_copy(kComparator), {"in.txt", "ans.txt", "out.txt"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_output, "");
    EXPECT_EQ(run.standard_error, std::string("cellcheck: ") + tool + ": not found\n");
    std::filesystem::create_symlink(target, link);
  }
}

// SIGTERM (as SIGHUP and SIGINT) ends the comparator at once, while the checker still runs: the
// checker is waited for in a way the signal interrupts, and ended with the run. The stand-in
// checker tells its process and then sleeps a minute; a run that waited for it would outlast the
// harness's time.
TEST_F(ContribTest, TheComparatorEndsOnSigtermWithItsChecker) {
  write_case(whole_check_cases().front());
  const std::string slow = dir_.file("slow");
  std::filesystem::create_directory(slow);
  dir_.write("slow/cellcheck", "#!/bin/sh\necho $$ >\"$PWD/checker.pid\"\nexec /bin/sleep 60\n");
  std::filesystem::permissions(slow + "/cellcheck", std::filesystem::perms(0755));
  RunOptions options;
  options.args = {
      "-c",
      "\"$0\" in.txt ans.txt out.txt & run=$!\n"
      "until [ -s checker.pid ]; do /bin/sleep 0.01; done\n"
      "kill -TERM $run; wait $run; echo \"exit $?\"\n"
      "read checker <checker.pid; kill -0 $checker 2>/dev/null && echo 'checker runs'\n",
      source_copy(kComparator)};
  options.environment = {"LC_ALL=C.UTF-8", "TMPDIR=" + dir_.file("tmp"),
                         "PATH=" + slow + ":" + dir_.file("tools")};
  options.working_directory = dir_.path();
  options.timeout_seconds = 30;
  const RunResult run = run_process("/bin/sh", options);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.standard_output, "exit 1\n");
  EXPECT_EQ(run.standard_error, "cellcheck: stopped by SIGTERM\n");
  EXPECT_TRUE(private_folders_removed());
}

// Installed, a wrapper in share/cellcheck/contrib/ runs the bin/cellcheck of its own prefix
// before any cellcheck on PATH.
TEST_F(ContribTest, TheCheckerInstalledBesideAWrapperComesFirst) {
  const std::filesystem::path prefix = dir_.file("prefix");
  std::filesystem::create_directories(prefix / "share/cellcheck/contrib");
  std::filesystem::create_directories(prefix / "bin");
  ASSERT_EQ(::symlink(REPORT_DRIVER_PATH, (prefix / "bin/cellcheck").c_str()), 0);
  std::filesystem::create_directory(dir_.file("real"));
  ASSERT_EQ(::symlink(CELLCHECK_PATH, dir_.file("real/cellcheck").c_str()), 0);
  // The stand-in reads this as a partially correct verdict; the real checker as an input cut
  // short, a failure.
  dir_.write("in.txt", "1 0");
  dir_.write("out.txt", "");
  dir_.write("ans.txt", "");
  const auto install = [&](const std::string& script) {
    const std::filesystem::path installed = prefix / "share/cellcheck/contrib" / script;
    std::filesystem::copy_file(source_copy(script), installed);
    std::filesystem::permissions(installed, std::filesystem::perms(0755));
    return installed.string();
  };
  for (const Convention& convention : conventions()) {
    SCOPED_TRACE(convention.script);
    EXPECT_EQ(wrap(install(convention.script), {"in.txt", "out.txt", "ans.txt"}, dir_.file("real"))
                  .exit_code,
              convention.exit_codes[1]);
  }
  const RunResult scored =
      wrap(install(kComparator), {"in.txt", "ans.txt", "out.txt"}, dir_.file("real"));
  EXPECT_EQ(scored.standard_output, "0.0\n");
  EXPECT_EQ(scored.standard_error, message_line(1, ""));
}

}  // namespace
}  // namespace checker_test
