#include "testing/process_runner.h"

#include <gtest/gtest.h>

#include <chrono>

namespace checker_test {
namespace {

TEST(ProcessRunnerTest, CollectsExitCodeAndOutputs) {
  RunOptions options;
  options.args = {"-c", "printf out; printf err >&2; exit 3"};
  const RunResult run = run_process("/bin/sh", options);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.standard_output, "out");
  EXPECT_EQ(run.standard_error, "err");
  EXPECT_FALSE(run.timed_out);
}

// A hung child must not hang the test: it is killed, with what it started, and said to be.
TEST(ProcessRunnerTest, KillsAChildThatOutlivesItsTime) {
  RunOptions options;
  options.args = {"-c", "sleep 60 & sleep 60"};
  options.timeout_seconds = 1;
  const auto start = std::chrono::steady_clock::now();
  const RunResult run = run_process("/bin/sh", options);
  EXPECT_TRUE(run.timed_out);
  EXPECT_EQ(run.exit_code, -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
      << "the runner waited for the child instead of killing it";
}

}  // namespace
}  // namespace checker_test
