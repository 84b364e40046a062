// The framework as a process: start-up, every verdict, the result file and the terminal, driven
// through the report driver, which reports whatever verdict its input file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "testing/process_runner.h"
#include "testing/report_bytes.h"
#include "testing/terminal_screen.h"

namespace checker_test {
namespace {

class ReportTest : public testing::Test {
 protected:
  // A run in which the driver reports `code` after reading `count` integers of `output`.
  RunOptions options_for(int code, const std::string& comment_cp866, bool with_result_file,
                         int count = 0, const std::string& output = "") {
    const std::vector<std::string> files = {
        dir_.write("in.txt", std::to_string(code) + " " + std::to_string(count)),
        dir_.write("out.txt", output), dir_.write("ans.txt", "")};
    RunOptions options;
    options.args = files;
    if (with_result_file) options.args.push_back(dir_.file("res.txt"));
    options.environment.push_back("REPORT_COMMENT=" + comment_cp866);
    return options;
  }
  RunResult drive(int code, const std::string& comment_cp866, bool with_result_file,
                  bool with_terminal = false, int count = 0, const std::string& output = "") {
    RunOptions options = options_for(code, comment_cp866, with_result_file, count, output);
    options.with_terminal = with_terminal;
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

enum class EightBit { Koi8R, Cp1251 };

// ASCII and Russian letters (UTF-8, no ё) in an 8-bit charset, from the charsets' own tables
// rather than the conversion the checker uses.
std::string in_eight_bit(std::string_view utf8, EightBit charset) {
  // KOI8-R's small letters а..я; its capitals lie 0x20 above.
  constexpr unsigned char kKoi8Small[32] = {0xC1, 0xC2, 0xD7, 0xC7, 0xC4, 0xC5, 0xD6, 0xDA,
                                            0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0,
                                            0xD2, 0xD3, 0xD4, 0xD5, 0xC6, 0xC8, 0xC3, 0xDE,
                                            0xDB, 0xDD, 0xDF, 0xD9, 0xD8, 0xDC, 0xC0, 0xD1};
  std::string out;
  for (const char c : cp(utf8)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
      continue;
    }
    // Code page 866 holds the capitals at 0x80, а..п at 0xA0 and р..я at 0xE0.
    const bool capital = byte < 0xA0;
    const int letter = capital ? byte - 0x80 : byte < 0xB0 ? byte - 0xA0 : byte - 0xE0 + 16;
    const int coded = charset == EightBit::Koi8R
                          ? kKoi8Small[static_cast<std::size_t>(letter)] + (capital ? 0x20 : 0)
                          : (capital ? 0xC0 : 0xE0) + letter;
    out.push_back(static_cast<char>(coded));
  }
  return out;
}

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
              result_file_lines(row.file_code, cp(row.name), cp(row.comment)));
    EXPECT_EQ(terminal_seen(with_file.terminal), terminal_seen(row.file_code == 4 ? "\a\n" : "\n"))
        << "a named result file leaves the terminal only a line end (and the tone)";

    std::remove(dir_.file("res.txt").c_str());
    const RunResult without = drive(row.code, "fine", false, true);
    EXPECT_EQ(without.exit_code, row.exit_code);
    EXPECT_EQ(result_file_written(), "<none>");
    EXPECT_EQ(terminal_seen(without.terminal), terminal_seen(row.terminal));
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
  EXPECT_EQ(terminal_seen(drive(2, c254, false, true).terminal),
            terminal_seen("\x1b[91mWA Неверный ответ\x1b[39m " + c254 + "\n"));
  const std::string c255(255, 'c');
  EXPECT_EQ(terminal_seen(drive(2, c255, false, true).terminal),
            terminal_seen("\x1b[91mWA Неверный ответ\x1b[39m " + c255.substr(0, 254) + "\n"));
  EXPECT_EQ(drive(2, c255, true).exit_code, 0);
  EXPECT_EQ(result_file_written(), result_file_cp(2, c255));
}

TEST_F(ReportTest, ControlBytesNeverReachTheTerminalRaw) {
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J\x7f";
  const RunResult run = drive(2, hostile, false, true);
  EXPECT_EQ(terminal_seen(run.terminal),
            terminal_seen("\x1b[91mWA Неверный ответ\x1b[39m ^[]0;owned^G^[[2J^? \n"));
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
  if (!testing_own_programs()) GTEST_SKIP() << "locales are Linux's";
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
    EXPECT_EQ(terminal_seen(run.terminal), terminal_seen("\a\n"))
        << "the restarted report does not show on the console";
  }
}

TEST_F(ReportTest, ColourOnlyWhereTheTerminalShowsIt) {
  if (!testing_own_programs()) GTEST_SKIP() << "TERM and NO_COLOR are the POSIX terminal's";
  const std::string plain = "WA Неверный ответ x \n";
  const std::string coloured = "\x1b[91mWA Неверный ответ\x1b[39m x \n";
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    int code;
    std::string terminal;
  };
  const std::vector<Case> cases = {
      {"TERM=dumb", {"TERM=dumb"}, 2, plain},
      {"TERM=dumb, a checker failure", {"TERM=dumb"}, 4, "\aОблом x \n"},
      {"no TERM", {}, 2, plain},
      {"TERM empty", {"TERM="}, 2, plain},
      {"NO_COLOR=1", {"TERM=xterm", "NO_COLOR=1"}, 2, plain},
      {"NO_COLOR empty", {"TERM=xterm", "NO_COLOR="}, 2, coloured},
      {"TERM=xterm", {"TERM=xterm"}, 2, coloured},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    RunOptions options = options_for(row.code, "x", false);
    options.with_terminal = true;
    options.environment = {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin", "REPORT_COMMENT=x"};
    options.environment.insert(options.environment.end(), row.environment.begin(),
                               row.environment.end());
    const RunResult run = run_process(REPORT_DRIVER_PATH, options);
    EXPECT_EQ(run.exit_code, row.code);
    EXPECT_EQ(run.terminal, row.terminal);
  }
}

TEST_F(ReportTest, EightBitLocalesGetTheirCharsetAndNoC1Bytes) {
  if (!testing_own_programs()) GTEST_SKIP() << "locales are Linux's";
  // Locales compiled for this test alone, found through LOCPATH.
  TempDir locales;
  for (const char* charmap : {"KOI8-R", "CP1251"}) {
    RunOptions compile;
    compile.args = {"-c", "exec localedef -i ru_RU -f \"$1\" \"$2\" 2>&1", "sh", charmap,
                    locales.file(std::string("ru_RU.") + charmap)};
    const RunResult run = run_process("/bin/sh", compile);
    if (run.exit_code != 0) {
      GTEST_SKIP() << "localedef cannot build ru_RU." << charmap << ": " << run.standard_output;
    }
  }
  const auto koi8 = [](std::string_view utf8) { return in_eight_bit(utf8, EightBit::Koi8R); };
  const auto cp1251 = [](std::string_view utf8) { return in_eight_bit(utf8, EightBit::Cp1251); };
  struct Case {
    const char* locale;
    bool own_locale;  // one of those compiled here
    std::string comment;
    std::string terminal;
  };
  // Code page 866: ╔═╗ C9 CD BB, ░ B0, │ B3, ─ C4, █ DB, ∙ F9, ° F8. In KOI8-R ╔═╗ are A5 A0 A8,
  // while ░│─█° fall on 90 81 80 8D 9C; in CP1251 ∙ falls on 95 and ─ becomes '-'.
  const std::vector<Case> cases = {
      {"ru_RU.KOI8-R", true, cp("Лось ") + "\xC9\xCD\xBB \xB0\xB3\xC4\xDB\xF8",
       "\x1b[91m" + koi8("WA Неверный ответ") + "\x1b[39m " + koi8("Лось ") +
           "\xA5\xA0\xA8 ????? \n"},
      {"ru_RU.CP1251", true, cp("Лось ") + "\xC4\xF9",
       "\x1b[91m" + cp1251("WA Неверный ответ") + "\x1b[39m " + cp1251("Лось ") + "-? \n"},
      // In UTF-8 the same bytes only continue characters ("Л" is D0 9B): nothing is replaced.
      {"C.UTF-8", false, cp("Лось ") + "\xC9\xB0\xF9",
       "\x1b[91mWA Неверный ответ\x1b[39m Лось ╔░∙ \n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.locale);
    RunOptions options = options_for(2, row.comment, false);
    options.with_terminal = true;
    options.environment = {std::string("LC_ALL=") + row.locale, "PATH=/usr/bin:/bin", "TERM=xterm",
                           "REPORT_COMMENT=" + row.comment};
    if (row.own_locale) options.environment.push_back("LOCPATH=" + locales.path());
    const RunResult run = run_process(REPORT_DRIVER_PATH, options);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.terminal, row.terminal);
  }
}

TEST_F(ReportTest, UsageErrorsWriteNoResultFile) {
  for (int count : {0, 1, 2, 5}) {
    SCOPED_TRACE(count);
    RunOptions options;
    for (int i = 0; i < count; ++i) options.args.push_back(dir_.file("arg" + std::to_string(i)));
    options.with_terminal = true;
    const RunResult run = run_process(REPORT_DRIVER_PATH, options);
    EXPECT_EQ(run.exit_code, 4);
    EXPECT_EQ(terminal_seen(run.terminal),
              terminal_seen("\a\x1b[91mОблом\x1b[39m Программа должна запускаться с "
                            "параметрами: <INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> "
                            "[<Result_File>] \n"));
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
