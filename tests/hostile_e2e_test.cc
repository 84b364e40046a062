// The checker as a process given hostile names: a result file that names a file being read, by
// any spelling or link. Every run ends in one honest verdict and leaves the jury's files as they
// were. (Too little memory and no descriptors left are rows of environment_e2e_test.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

constexpr char kGrid[] = "2 3 3 5 4\n";
constexpr char kOutput[] = "4 3\n6 3\n2 3\n";
constexpr char kAnswer[] = "3\n";

class HostileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write("in.txt", kGrid);
    dir_.write("out.txt", kOutput);
    dir_.write("ans.txt", kAnswer);
  }
  RunResult check(std::vector<std::string> args) {
    RunOptions options;
    options.args = std::move(args);
    options.working_directory = dir_.path();
    return run_process(CELLCHECK_PATH, options);
  }

  TempDir dir_;
};

TEST_F(HostileTest, AResultFileThatIsAFileBeingReadIsRefusedAndLeftAlone) {
  ASSERT_EQ(::link(dir_.file("ans.txt").c_str(), dir_.file("hard-link").c_str()), 0);
  ASSERT_EQ(::symlink("ans.txt", dir_.file("soft-link").c_str()), 0);
  for (const char* result : {"in.txt", "out.txt", "ans.txt", "./ans.txt", "hard-link", "soft-link",
                             "../" /* then the folder's own name */}) {
    std::string name = result;
    if (name == "../") name += dir_.path().substr(dir_.path().rfind('/') + 1) + "/ans.txt";
    SCOPED_TRACE(name);
    const RunResult run = check({"in.txt", "out.txt", "ans.txt", name});
    EXPECT_EQ(run.exit_code, 4) << "refused as a result file; standard error: "
                                << run.standard_error;
    EXPECT_EQ(dir_.read("in.txt"), kGrid);
    EXPECT_EQ(dir_.read("out.txt"), kOutput);
    EXPECT_EQ(dir_.read("ans.txt"), kAnswer);
  }
}

// A missing output is reported before the answer file is opened: the answer is still refused as
// the result file, by another name too.
TEST_F(HostileTest, AResultFileThatIsTheAnswerIsRefusedBeforeTheAnswerIsOpened) {
  ASSERT_EQ(::link(dir_.file("ans.txt").c_str(), dir_.file("hard-link").c_str()), 0);
  for (const char* result : {"ans.txt", "hard-link"}) {
    SCOPED_TRACE(result);
    EXPECT_EQ(check({"in.txt", "no-output.txt", "ans.txt", result}).exit_code, 4);
    EXPECT_EQ(dir_.read("ans.txt"), kAnswer);
  }
}

// An answer file that does not exist would be created by the write: refused by its name.
TEST_F(HostileTest, AResultFileNamedAsAMissingAnswerFileIsNotCreated) {
  const RunResult run = check({"in.txt", "out.txt", "./none.txt", "none.txt"});
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_EQ(dir_.read("none.txt"), "<none>");
}

TEST_F(HostileTest, AResultFileBesideTheOthersIsStillWritten) {
  EXPECT_EQ(check({"in.txt", "out.txt", "ans.txt", "res.txt"}).exit_code, 0);
  EXPECT_EQ(dir_.read("res.txt"), result_file(0, ""));
}

}  // namespace
}  // namespace checker_test
