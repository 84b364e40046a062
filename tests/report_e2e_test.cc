// The framework as a process: start-up, every verdict, the result file and the terminal, driven
// through the report driver, which reports whatever verdict its input file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/result_file_delivery.h"
#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

using checker::result_file_bytes;

class ReportTest : public testing::Test {
 protected:
  // The driver reports `code` after reading `count` integers of `output`.
  RunResult drive(int code, const std::string& comment_cp866, bool with_result_file,
                  bool with_terminal = false, int count = 0, const std::string& output = "") {
    const std::vector<std::string> files = {
        dir_.write("in.txt", std::to_string(code) + " " + std::to_string(count)),
        dir_.write("out.txt", output), dir_.write("ans.txt", "")};
    RunOptions options;
    options.args = files;
    if (with_result_file) options.args.push_back(dir_.file("res.txt"));
    options.with_terminal = with_terminal;
    options.environment.push_back("REPORT_COMMENT=" + comment_cp866);
    return run_process(REPORT_DRIVER_PATH, options);
  }
  std::string result_file_written() const { return dir_.read("res.txt"); }

  TempDir dir_;
};

struct VerdictRow {
  int code;
  int exit_code;         // without a result file
  int file_code;         // the number in the result file
  const char* name;      // UTF-8
  const char* comment;   // UTF-8, as the result file carries it
  const char* terminal;  // what a terminal shows, UTF-8 with ANSI colours
};

const char kExtra[] = "Лишняя информация в выходном файле";

TEST_F(ReportTest, EveryVerdictGivesItsResultFileExitCodeAndTerminalLine) {
  const std::vector<VerdictRow> rows = {
      {0, 0, 0, "ok", "fine", "\x1b[92mok\x1b[39m fine \n"},
      {1, 1, 1, "PC Частично-верный ответ", "fine",
       "\x1b[93mPC Частично-верный ответ\x1b[39m fine \n"},
      {2, 2, 2, "WA Неверный ответ", "fine", "\x1b[91mWA Неверный ответ\x1b[39m fine \n"},
      {3, 3, 3, "PE Неверный формат вывода", "fine",
       "\x1b[91mPE Неверный формат вывода\x1b[39m fine \n"},
      {4, 4, 4, "Облом", "fine", "\a\x1b[91mОблом\x1b[39m fine \n"},
      {5, 3, 3, "PE Неверный формат вывода", kExtra,
       "\x1b[96mPE Неверный формат вывода\x1b[39m Лишняя информация в выходном файле \n"},
      {9, 4, 4, "Облом", "Неизвестный код ???", "\a\x1b[91mОблом\x1b[39m Неизвестный код ??? \n"},
      {255, 4, 4, "Облом", "Неизвестный код ???", "\a\x1b[91mОблом\x1b[39m Неизвестный код ??? \n"},
  };
  for (const VerdictRow& row : rows) {
    SCOPED_TRACE(row.code);
    const RunResult with_file = drive(row.code, "fine", true, true);
    EXPECT_EQ(with_file.exit_code, row.file_code == 4 ? 4 : 0);
    EXPECT_EQ(result_file_written(),
              result_file_bytes(row.file_code, cp(row.name), cp(row.comment)));
    EXPECT_EQ(with_file.terminal, row.file_code == 4 ? "\a\n" : "\n")
        << "a named result file leaves the terminal only a line end (and the tone)";

    std::remove(dir_.file("res.txt").c_str());
    const RunResult without = drive(row.code, "fine", false, true);
    EXPECT_EQ(without.exit_code, row.exit_code);
    EXPECT_EQ(result_file_written(), "<none>");
    EXPECT_EQ(without.terminal, row.terminal);
    EXPECT_EQ(without.standard_output, "");
    EXPECT_EQ(without.standard_error, "") << "the terminal, not standard error, gets the report";
  }
}

TEST_F(ReportTest, AcceptedOutputWithTrailingDataBecomesPresentationError) {
  const RunResult run = drive(0, "", true, false, 1, "17 x");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(result_file_written(), result_file(3, kExtra));
  EXPECT_EQ(drive(0, "", false, false, 1, "17 x").exit_code, 3);
  EXPECT_EQ(drive(0, "", false, false, 1, "17 \r\n\t ").exit_code, 0);
}

TEST_F(ReportTest, ConsoleTextIsCutAt255Bytes) {
  const std::string c254(254, 'c');
  EXPECT_EQ(drive(2, c254, false, true).terminal,
            "\x1b[91mWA Неверный ответ\x1b[39m " + c254 + "\n");
  const std::string c255(255, 'c');
  EXPECT_EQ(drive(2, c255, false, true).terminal,
            "\x1b[91mWA Неверный ответ\x1b[39m " + c255.substr(0, 254) + "\n");
  EXPECT_EQ(drive(2, c255, true).exit_code, 0);
  EXPECT_EQ(result_file_written(), result_file_cp(2, c255));
}

TEST_F(ReportTest, ControlBytesNeverReachTheTerminalRaw) {
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J\x7f";
  const RunResult run = drive(2, hostile, false, true);
  EXPECT_EQ(run.terminal, "\x1b[91mWA Неверный ответ\x1b[39m ^[]0;owned^G^[[2J^? \n");
  drive(2, hostile, true);
  EXPECT_EQ(result_file_written(), result_file_cp(2, hostile))
      << "the result file keeps the exact bytes";
}

TEST_F(ReportTest, WithoutATerminalTheReportGoesToStandardErrorWithoutColour) {
  const RunResult run = drive(2, "x", false, false);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.standard_error, "WA Неверный ответ x \n");
  EXPECT_EQ(run.standard_output, "");
}

TEST_F(ReportTest, AsciiLocaleStillShowsCyrillicAsUtf8) {
  RunOptions options;
  options.args = {dir_.write("in.txt", "2 0"), dir_.write("out.txt", ""),
                  dir_.write("ans.txt", "")};
  options.environment = {"LC_ALL=C"};
  EXPECT_EQ(run_process(REPORT_DRIVER_PATH, options).standard_error, "WA Неверный ответ  \n");
  options.environment = {"LC_ALL=ru_RU.KOI8-R-missing"};  // a missing locale falls back to C
  EXPECT_EQ(run_process(REPORT_DRIVER_PATH, options).standard_error, "WA Неверный ответ  \n");
}

TEST_F(ReportTest, ResultFileThatCannotBeWrittenIsCheckerFailure) {
  // A missing directory, a full device, a directory, a read-only place, a file that takes no
  // writes.
  for (const std::string& target :
       {dir_.path() + "/missing/res.txt", std::string("/dev/full"), dir_.path(),
        std::string("/sys/kernel/notes"), std::string("/proc/version")}) {
    SCOPED_TRACE(target);
    if (target.rfind("/sys", 0) == 0 && ::access(target.c_str(), F_OK) != 0) continue;
    RunOptions options;
    options.args = {dir_.write("in.txt", "0 0"), dir_.write("out.txt", ""),
                    dir_.write("ans.txt", ""), target};
    options.with_terminal = true;
    const RunResult run = run_process(REPORT_DRIVER_PATH, options);
    EXPECT_EQ(run.exit_code, 4);
    EXPECT_EQ(run.terminal, "\a\n") << "the restarted report does not show on the console";
  }
}

TEST_F(ReportTest, ClosedOrBrokenConsoleStillGivesTheVerdict) {
  struct ConsoleCase {
    const char* what;
    std::vector<int> closed;
    bool broken;
  };
  const std::vector<ConsoleCase> cases = {
      {"standard error closed", {2}, false},
      {"all standard descriptors closed", {0, 1, 2}, false},
      {"standard error a pipe nobody reads", {}, true},
  };
  for (const ConsoleCase& row : cases) {
    SCOPED_TRACE(row.what);
    RunOptions options;
    options.closed_descriptors = row.closed;
    options.standard_error_broken = row.broken;
    // Input and output missing: the result file is the first file the checker opens, and may
    // take a closed descriptor's number; it is closed again before the console is written.
    options.args = {dir_.file("no-in"), dir_.file("no-out"), dir_.file("no-ans"),
                    dir_.file("res.txt")};
    EXPECT_EQ(run_process(REPORT_DRIVER_PATH, options).exit_code, 0);
    EXPECT_EQ(result_file_written(),
              result_file_cp(3, cp("PE Отсутствует файл ") + dir_.file("no-out")));
    options.args.pop_back();
    EXPECT_EQ(run_process(REPORT_DRIVER_PATH, options).exit_code, 3);
  }
}

TEST_F(ReportTest, ResultFileCutShortByAWriteErrorIsLeftEmpty) {
  RunOptions options;
  options.args = {dir_.write("in.txt", "2 0"), dir_.write("out.txt", ""), dir_.write("ans.txt", ""),
                  dir_.file("res.txt")};
  options.file_size_limit = 20;  // the first of the three lines is longer
  EXPECT_EQ(run_process(REPORT_DRIVER_PATH, options).exit_code, 4);
  EXPECT_EQ(result_file_written(), "") << "a testing system must not parse half a verdict";
}

TEST_F(ReportTest, UsageErrorsWriteNoResultFile) {
  for (int count : {0, 1, 2, 5}) {
    SCOPED_TRACE(count);
    RunOptions options;
    for (int i = 0; i < count; ++i) options.args.push_back(dir_.file("arg" + std::to_string(i)));
    options.with_terminal = true;
    const RunResult run = run_process(REPORT_DRIVER_PATH, options);
    EXPECT_EQ(run.exit_code, 4);
    EXPECT_EQ(run.terminal,
              "\a\x1b[91mОблом\x1b[39m Программа должна запускаться с параметрами: <INPUT-FILE> "
              "<OUTPUT-FILE> <ANSWER-FILE> [<Result_File>] \n");
    std::string ignored;
    EXPECT_FALSE(read_file(dir_.file("arg4"), ignored)) << "a fifth argument is never written";
    EXPECT_FALSE(read_file(dir_.file("arg3"), ignored));
  }
}

TEST_F(ReportTest, MissingOutputFileIsReportedInTheResultFile) {
  RunOptions options;
  const std::string missing = dir_.file("nothing.txt");
  options.args = {dir_.write("in.txt", "0 0"), missing, dir_.file("ans.txt"), dir_.file("res.txt")};
  EXPECT_EQ(run_process(REPORT_DRIVER_PATH, options).exit_code, 0);
  EXPECT_EQ(result_file_written(), result_file_cp(3, cp("PE Отсутствует файл ") + missing));
  options.args.pop_back();
  EXPECT_EQ(run_process(REPORT_DRIVER_PATH, options).exit_code, 3);
}

TEST_F(ReportTest, DirectoryAsOutputCountsAsMissing) {
  RunOptions options;
  options.args = {dir_.write("in.txt", "0 0"), dir_.path(), dir_.file("ans.txt")};
  EXPECT_EQ(run_process(REPORT_DRIVER_PATH, options).exit_code, 3);
}

TEST_F(ReportTest, ReadErrorInEachRoleIsCheckerFailure) {
  // /proc/self/mem opens, but reading it from offset 0 fails.
  const std::vector<std::pair<int, std::string>> roles = {
      {0, "Ошибка чтения /proc/self/mem (/proc/self/mem)"},
      {1, "Ошибка чтения /proc/self/mem"},
  };
  for (const auto& [role, comment] : roles) {
    SCOPED_TRACE(role);
    RunOptions options;
    options.args = {dir_.write("in.txt", "0 1"), dir_.write("out.txt", "1"),
                    dir_.write("ans.txt", ""), dir_.file("res.txt")};
    options.args[static_cast<std::size_t>(role)] = "/proc/self/mem";
    EXPECT_EQ(run_process(REPORT_DRIVER_PATH, options).exit_code, 4);
    EXPECT_EQ(result_file_written(), result_file(4, comment));
  }
}

}  // namespace
}  // namespace checker_test
