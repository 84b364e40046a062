// The checker as a process given hostile names: a result file that names a file being read, by
// any spelling or link, or one that another run writes at the same time. Every run ends in one
// honest verdict and leaves the jury's files as they were. (Too little memory and no descriptors
// left are rows of environment_e2e_test.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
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

// The report driver started in `dir` with `args` and the environment `extra`, not waited for;
// ended by SIGKILL at the end of the scope if it has not been waited for by then.
class Started final {
 public:
  Started(const TempDir& dir, const std::vector<std::string>& args,
          const std::vector<std::string>& extra) {
    std::vector<std::string> strings = {REPORT_DRIVER_PATH};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<std::string> environment = {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};
    environment.insert(environment.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    std::vector<char*> envp;
    argv.reserve(strings.size() + 1);
    envp.reserve(environment.size() + 1);
    for (std::string& arg : strings) argv.push_back(arg.data());
    for (std::string& variable : environment) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
      if (::chdir(dir.path().c_str()) == 0) ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }
  ~Started() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    (void)::waitpid(pid_, nullptr, 0);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  pid_t pid() const { return pid_; }
  // Waits until it stops (true) or ends.
  bool stopped() {
    int status = 0;
    if (::waitpid(pid_, &status, WUNTRACED) != pid_) return false;
    if (WIFSTOPPED(status)) return true;
    pid_ = 0;
    return false;
  }
  // Its exit code once it has ended (waiting for it with `wait`), or nothing while it runs.
  std::optional<int> ended(bool wait) {
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, wait ? 0 : WNOHANG) != pid_) return std::nullopt;
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

// Whether the process `pid` waits for a lock held by another (a line "N: -> FLOCK ... pid" of
// /proc/locks).
bool waits_for_a_lock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, arrow, kind, advisory, access, holder;
    fields >> number >> arrow >> kind >> advisory >> access >> holder;
    if (arrow == "->" && holder == std::to_string(pid)) return true;
  }
  return false;
}

// Two checkers given one result file at once. The first stops where two writers could interleave,
// its verdict written over the file and the file not yet cut (the report driver's fault switch);
// the second then runs: it waits for the first's lock, or, where there is no lock, writes its own
// shorter verdict and ends, and the first's cut would leave the tail of its verdict after it.
// Once both have ended the file holds one whole verdict, the one written last.
TEST_F(HostileTest, TwoRunsOnOneResultFileLeaveOneWholeVerdict) {
  if (!testing_own_programs()) GTEST_SKIP() << "the fault switch is the Linux build's";
  dir_.write("code-2.txt", "2 0");
  dir_.write("empty.txt", "");
  const std::vector<std::string> args = {"code-2.txt", "empty.txt", "empty.txt", "res.txt"};
  Started first(dir_, args,
                {"REPORT_COMMENT=the first run's longer comment", "REPORT_STOP_BEFORE_CUT=1"});
  ASSERT_TRUE(first.stopped());
  Started second(dir_, args, {"REPORT_COMMENT=second"});
  std::optional<int> second_exit;
  while (!waits_for_a_lock(second.pid()) && !(second_exit = second.ended(false))) {
    ::usleep(1000);
  }
  ASSERT_EQ(::kill(first.pid(), SIGCONT), 0);
  EXPECT_EQ(first.ended(true), 0);
  if (!second_exit) second_exit = second.ended(true);
  EXPECT_EQ(second_exit, 0);
  EXPECT_EQ(dir_.read("res.txt"), result_file(2, "second"));
}

}  // namespace
}  // namespace checker_test
