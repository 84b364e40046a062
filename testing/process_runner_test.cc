/*
 * Runs small shell scripts through run_process and compares what comes back with what each script
 * must produce, so that other tests can rely on the runner's options. Most tests walk a table of
 * cases, building fresh options for each row. The test of another build goes through environment
 * variables instead, which a scoped object sets and later unsets, because the runner reads them
 * anew on each call.
 */
#include "testing/process_runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace checker_test {
namespace {

// Sets the test's environment for another build's programs; the destructor unsets it again.
class OtherBuild final {
 public:
  // The last two variables work as a pair: CELLCHECK_LAUNCHER_ENV holds a name, and the runner
  // looks that name up and hands the child CELLCHECK_TEST_PASSED_ON=yes.
  OtherBuild(const std::string& folder, const char* suffix, const char* launcher) {
    ::setenv("CELLCHECK_PROGRAMS_BUILD", folder.c_str(), 1);
    ::setenv("CELLCHECK_PROGRAM_SUFFIX", suffix, 1);
    ::setenv("CELLCHECK_LAUNCHER", launcher, 1);
    ::setenv("CELLCHECK_LAUNCHER_ENV", "CELLCHECK_TEST_PASSED_ON", 1);
    ::setenv("CELLCHECK_TEST_PASSED_ON", "yes", 1);
  }
  // Without this, later tests in the same process would have their programs looked up in a folder
  // that is gone.
  ~OtherBuild() {
    for (const char* name :
         {"CELLCHECK_PROGRAMS_BUILD", "CELLCHECK_PROGRAM_SUFFIX", "CELLCHECK_LAUNCHER",
          "CELLCHECK_LAUNCHER_ENV", "CELLCHECK_TEST_PASSED_ON"}) {
      ::unsetenv(name);
    }
  }
  // A copy's destructor would unset the variables while the first object still needs them.
  OtherBuild(const OtherBuild&) = delete;
  OtherBuild& operator=(const OtherBuild&) = delete;
};

TEST(ProcessRunnerTest, AProgramOfThisBuildRunsFromTheOtherBuildThroughItsLauncher) {
  TempDir other;
  std::filesystem::create_directories(other.file("modules/tool"));
  // The shell's printf reuses its format for each argument, so every value ends in a bar and "a b"
  // shows as one argument. The file is written without execute permission; the runner accepts it
  // because it is readable, and the launcher does the rest.
  other.write("modules/tool/program.sh", "printf '%s|' \"$@\" \"$CELLCHECK_TEST_PASSED_ON\"");
  EXPECT_TRUE(testing_own_programs());
  // The run below becomes /bin/sh, then the other folder's modules/tool/program.sh, then "a b" and
  // "c".
  const OtherBuild settings(other.path(), ".sh", "/bin/sh");
  EXPECT_FALSE(testing_own_programs());
  RunOptions options;
  options.args = {"a b", "c"};
  const RunResult run =
      run_process(std::string(BUILT_PROGRAMS_ROOT) + "/modules/tool/program", options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.standard_output, "a b|c|yes|") << "the arguments and what the launcher needs";
  // The throw comes while the command line is built, before any fork.
  EXPECT_THROW(run_process(std::string(BUILT_PROGRAMS_ROOT) + "/missing", options),
               std::runtime_error)
      << "never a silent fallback to this build's program";
  // /bin/sh does not start with this build's folder, so neither the suffix nor the launcher is
  // applied, although the settings are still in force.
  options.args = {"-c", "printf own"};
  EXPECT_EQ(run_process("/bin/sh", options).standard_output, "own")
      << "a program outside this build runs as it is";
}

TEST(ProcessRunnerTest, CollectsExitCodeAndOutputs) {
  RunOptions options;
  // A different value on each channel shows up any mix-up between them.
  options.args = {"-c", "printf out; printf err >&2; exit 3"};
  const RunResult run = run_process("/bin/sh", options);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.standard_output, "out");
  EXPECT_EQ(run.standard_error, "err");
  EXPECT_FALSE(run.timed_out);
}

// Standard input as a pipe (also larger than a pipe holds, and to a child that reads none of
// it), as a file, or /dev/null.
TEST(ProcessRunnerTest, FeedsStandardInput) {
  TempDir dir;
  // 1 << 20 is 1048576 bytes, the count that wc must print, and far more than a Linux pipe holds
  // by default.
  const std::string large(1 << 20, 'x');
  struct Case {
    const char* what;
    const char* script;
    std::optional<std::string> bytes;
    std::string file;
    std::string standard_output;
  };
  // In the row that reads nothing, the shell's exit breaks the pipe under the feeding process,
  // which must not change the shell's own exit code. `dir` is declared before the table, so the
  // file it writes here outlasts all the runs.
  const std::vector<Case> cases = {
      {"a pipe", "test -p /dev/stdin && cat", "a\nb", "", "a\nb"},
      {"a pipe larger than its buffer", "wc -c", large, "", "1048576\n"},
      {"a pipe the child never reads", "exit 0", large, "", ""},
      {"a file", "test -f /dev/stdin && cat", std::nullopt, dir.write("in", "file bytes"),
       "file bytes"},
      {"neither", "cat", std::nullopt, "", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    RunOptions options;
    options.args = {"-c", row.script};
    // Bytes that are set win over a file name; with no bytes and an empty name the child gets
    // /dev/null, where cat ends at once.
    options.standard_input_bytes = row.bytes;
    options.standard_input_file = row.file;
    const RunResult run = run_process("/bin/sh", options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.standard_output, row.standard_output);
  }
}

// A hung child must not hang the test: it is killed, with what it started, and said to be.
TEST(ProcessRunnerTest, KillsAChildThatOutlivesItsTime) {
  RunOptions options;
  // Both sleeps stay in the process group the shell leads, so the kill sent to the whole group
  // reaches the background one too.
  options.args = {"-c", "sleep 60 & sleep 60"};
  options.timeout_seconds = 1;
  const auto start = std::chrono::steady_clock::now();
  const RunResult run = run_process("/bin/sh", options);
  EXPECT_TRUE(run.timed_out);
  // A killed child has no exit code, so the field keeps its initial -1.
  EXPECT_EQ(run.exit_code, -1);
  // The bound lies well above the 1 second timeout, to allow for a slow machine, and well below
  // the 60 seconds of the sleeps.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
      << "the runner waited for the child instead of killing it";
}

// The switches that the platform's signal mends are tested with must give the faults they stand
// for, or those tests would pass without the mends.
TEST(ProcessRunnerTest, BackgroundGroupIsStoppedByATerminalWrite) {
  struct Case {
    const char* script;
    int exit_code;
    std::string terminal;
    std::string standard_error;
  };
  // In the second row the group leader sees the stop, reports it and kills the program and itself,
  // hence -1. In the third the ignored signal lets the write through, and "hi\n" arrives without a
  // carriage return because the runner turns off output processing.
  const std::vector<Case> cases = {
      {"exit 3", 3, "", ""},
      {"echo hi >/dev/tty", -1, "", "stopped by signal " + std::to_string(SIGTTOU) + "\n"},
      {"trap '' TTOU; echo hi >/dev/tty", 0, "hi\n", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.script);
    RunOptions options;
    options.args = {"-c", row.script};
    options.with_terminal = true;
    options.background_process_group = true;
    const RunResult run = run_process("/bin/sh", options);
    EXPECT_EQ(run.exit_code, row.exit_code);
    EXPECT_EQ(run.terminal, row.terminal);
    EXPECT_EQ(run.standard_error, row.standard_error);
    // A stopped program must end the run at once, not by way of the timeout.
    EXPECT_FALSE(run.timed_out);
  }
}

TEST(ProcessRunnerTest, FileSizeSignalIsIgnoredOrAtItsDefault) {
  struct Case {
    bool signal_default;
    int exit_code;
  };
  // Ten bytes meet a limit of five: the first write stores five, and the attempt at the rest
  // either fails, so that printf returns 1, or raises the signal that kills the shell, which
  // leaves -1.
  for (const Case& row : {Case{false, 1}, Case{true, -1}}) {
    SCOPED_TRACE(row.signal_default);
    TempDir dir;
    RunOptions options;
    options.args = {"-c", "printf 0123456789 >f"};
    options.working_directory = dir.path();
    options.file_size_limit = 5;
    options.file_size_signal_default = row.signal_default;
    EXPECT_EQ(run_process("/bin/sh", options).exit_code, row.exit_code);
    // The part below the limit is kept in both cases.
    EXPECT_EQ(dir.read("f"), "01234");
  }
}

TEST(ProcessRunnerTest, StandardStreamsAreWhatTheSwitchesMake) {
  TempDir dir;
  const std::string file = dir.write("in", "file bytes");
  // The O_NONBLOCK bit (04000) of descriptor 0, from the kernel's own account.
  const char* non_blocking =
      "awk '/^flags/ { print (substr($2, length($2) - 3, 1) >= 4 ? \"non-blocking\" : "
      "\"blocking\") }' /proc/self/fdinfo/0";
  struct Case {
    const char* what;
    const char* script;
    // Changes only the options a row is about; it is a std::function because one row's lambda
    // captures `file`.
    std::function<void(RunOptions&)> set;
    int exit_code;
    int signal;
    std::string standard_output;
    std::string terminal;
  };
  // For flags 04000 the awk script picks the 4, fourth digit from the end, and prints
  // non-blocking. With output on the terminal the pipes stay empty, so both lines are expected in
  // `terminal`. In the last row echo is built into the shell, so SIGPIPE ends the shell itself.
  const std::vector<Case> cases = {
      {"a pipe set not to block", non_blocking,
       [](RunOptions& options) {
         options.standard_input_bytes = "12 34";
         options.standard_input_non_blocking = true;
       },
       0, 0, "non-blocking\n", ""},
      {"a pipe", non_blocking, [](RunOptions& options) { options.standard_input_bytes = "1"; }, 0,
       0, "blocking\n", ""},
      {"a file open only for writing", "cat",
       [&](RunOptions& options) {
         options.standard_input_file = file;
         options.standard_input_write_only = true;
       },
       1, 0, "", ""},
      {"output on the terminal", "echo out; echo err >&2",
       [](RunOptions& options) {
         options.with_terminal = true;
         options.output_on_terminal = true;
       },
       0, 0, "", "out\nerr\n"},
      {"standard output a pipe nobody reads", "echo lost",
       [](RunOptions& options) { options.standard_output_broken = true; }, -1, SIGPIPE, "", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    RunOptions options;
    options.args = {"-c", row.script};
    row.set(options);
    const RunResult run = run_process("/bin/sh", options);
    // The child's standard error is not compared, only shown when the exit code differs.
    EXPECT_EQ(run.exit_code, row.exit_code) << run.standard_error;
    EXPECT_EQ(run.signal, row.signal);
    EXPECT_EQ(run.standard_output, row.standard_output);
    EXPECT_EQ(run.terminal, row.terminal);
  }
}

}  // namespace
}  // namespace checker_test
