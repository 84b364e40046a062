// The checker as a process: input, output and answer files in, result file and exit code out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/cells/check_cases.h"
#include "testing/cells/shipped_examples.h"
#include "testing/process_runner.h"
#include "testing/report_bytes.h"
#include "testing/terminal_screen.h"

namespace checker_test {
namespace {

// The files of a CheckCase are named in.txt, out.txt and ans.txt.

class CellCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string not_honoured = kernels_switch_not_honoured(CELLCHECK_EXPLAIN_PATH);
    if (!not_honoured.empty()) GTEST_SKIP() << not_honoured;
  }
  RunResult check(const CheckCase& row, bool with_result_file, bool with_terminal = false) {
    dir_.write("in.txt", row.input);
    dir_.write("out.txt", row.output);
    dir_.write("ans.txt", row.answer);
    std::remove(dir_.file("res.txt").c_str());
    RunOptions options;
    options.args = {"in.txt", "out.txt", "ans.txt"};
    if (with_result_file) options.args.push_back("res.txt");
    options.with_terminal = with_terminal;
    options.working_directory = dir_.path();
    return run_process(CELLCHECK_PATH, options);
  }
  std::string result_file_written() const { return dir_.read("res.txt"); }

  TempDir dir_;
};

TEST_F(CellCheckTest, VerdictsEndToEnd) {
  const std::vector<CheckCase> cases = whole_check_cases();
  for (const CheckCase& row : cases) {
    SCOPED_TRACE(row.what);
    const RunResult with_file = check(row, true);
    EXPECT_EQ(with_file.exit_code, row.code == 4 ? 4 : 0);
    EXPECT_EQ(result_file_written(), result_file(row.code, row.comment));
    const RunResult without = check(row, false);
    EXPECT_EQ(without.exit_code, row.code)
        << "without a result file the exit code is the verdict's";
    EXPECT_EQ(result_file_written(), "<none>") << "three arguments write no result file";
  }
}

// On a terminal, with a result file and without: the verdict and exit code of the examples' table.
TEST_F(CellCheckTest, ShippedExamplesGiveTheVerdictsOfTheirTable) {
  for (const ShippedExample& example : shipped_examples()) {
    SCOPED_TRACE(example.folder);
    const std::vector<std::string> files = {example.file("input.txt"), example.file("output.txt"),
                                            example.file("answer.txt")};
    RunOptions options;
    options.args = files;
    options.with_terminal = true;
    const RunResult shown = run_process(CELLCHECK_PATH, options);
    const char* colour = example.exit_code == 0 ? "\x1b[92m" : "\x1b[91m";
    EXPECT_EQ(terminal_seen(shown.terminal),
              terminal_seen(colour + example.verdict + "\x1b[39m " + example.comment + " \n"));
    EXPECT_EQ(shown.exit_code, example.exit_code);
    std::remove(dir_.file("res.txt").c_str());
    options.args.push_back(dir_.file("res.txt"));
    options.with_terminal = false;
    EXPECT_EQ(run_process(CELLCHECK_PATH, options).exit_code, example.exit_code == 4 ? 4 : 0);
    EXPECT_EQ(result_file_written(), result_file(example.exit_code, example.comment));
    EXPECT_EQ(verdict_name_utf8(example.exit_code), example.verdict);
  }
}

TEST_F(CellCheckTest, EveryPrefixOfAnOutputEndsInOneVerdict) {
  const std::string output = "4 3\r\n6 3\r\n2 3\r\n";
  for (std::size_t length = 0; length <= output.size(); ++length) {
    SCOPED_TRACE(length);
    const RunResult run =
        check({"prefix", "2 3 3 5 4", output.substr(0, length), "3", 0, ""}, true);
    EXPECT_EQ(run.exit_code, 0);
    const std::string bytes = result_file_written();
    EXPECT_EQ(bytes.rfind(".Quorvex Result Number = ", 0), 0u) << bytes;
  }
}

// A name in a comment: its bytes on Linux, where names are bytes; code page 866 on Windows, where
// names are characters, with '?' for one that code page 866 lacks.
TEST_F(CellCheckTest, NonAsciiNamesInCommentsAreShownAsTheSystemHoldsThem) {
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("ans.txt", "3");
  const std::vector<std::pair<std::string, std::string>> names = {
      {"вывод.txt", cp("вывод.txt")},
      {"café.txt", "caf?.txt"},
  };
  for (const auto& [name, shown_on_windows] : names) {
    SCOPED_TRACE(name);
    RunOptions options;
    options.args = {"in.txt", name, "ans.txt", "res.txt"};
    options.working_directory = dir_.path();
    EXPECT_EQ(run_process(CELLCHECK_PATH, options).exit_code, 0);
    const std::string shown = testing_own_programs() ? name : shown_on_windows;
    EXPECT_EQ(result_file_written(), result_file_cp(3, cp("PE Отсутствует файл ") + shown));
  }
}

TEST_F(CellCheckTest, AnswerFileFaultsNameTheFile) {
  // A read error, and a missing file, which reads as empty.
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"/proc/self/mem", "Ошибка чтения /proc/self/mem (/proc/self/mem)"},
      {"none.txt", "PE Неожиданный конец файла (none.txt)"},
  };
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("out.txt", "4 3");
  for (const auto& [answer, comment] : answers) {
    SCOPED_TRACE(answer);
    RunOptions options;
    options.args = {"in.txt", "out.txt", answer, "res.txt"};
    options.working_directory = dir_.path();
    EXPECT_EQ(run_process(CELLCHECK_PATH, options).exit_code, 4);
    EXPECT_EQ(result_file_written(), result_file(4, comment));
  }
}

}  // namespace
}  // namespace checker_test
