// The generator as a process: the checker accepts what it writes, the two agree on which inputs
// are acceptable at all, and its command line, messages and exit codes are what a jury's script
// relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

class CellgenTest : public testing::Test {
 protected:
  RunResult cellgen(std::vector<std::string> args) const {
    RunOptions options;
    options.args = std::move(args);
    options.working_directory = dir_.path();
    return run_process(CELLGEN_PATH, options);
  }

  // The checker's result file for the three files, with its exit code checked: 0 with a result
  // file, but 4 for a failure of the jury's files.
  std::string check(const std::string& input, const std::string& output, const std::string& answer,
                    int exit_code = 0) const {
    RunOptions options;
    options.args = {input, output, answer, "res.txt"};
    options.working_directory = dir_.path();
    EXPECT_EQ(run_process(CELLCHECK_PATH, options).exit_code, exit_code);
    return dir_.read("res.txt");
  }

  TempDir dir_;
};

// One line on standard error, beginning with the program's name.
void expect_one_line(const RunResult& run) {
  EXPECT_EQ(run.standard_error.rfind("cellgen: ", 0), 0u) << run.standard_error;
  EXPECT_EQ(run.standard_error.find('\n'), run.standard_error.size() - 1) << run.standard_error;
  EXPECT_EQ(run.standard_error.find("usage:"), std::string::npos) << run.standard_error;
  EXPECT_EQ(run.standard_output, "");
}

TEST_F(CellgenTest, GeneratedOutputsAreAccepted) {
  struct GeneratedCase {
    const char* input;
    std::vector<std::string> shape;  // cellgen options
    std::string count;
  };
  const std::vector<GeneratedCase> cases = {
      {"2 3 3 5 4", {}, "11\n"},
      {"1 1 60 0 0", {"--crlf"}, ""},
      {"3 1 40 -7 11", {"--tabs", "--blanks", "40"}, ""},
      {"3 1 40 -7 11", {"--tabs", "--blanks=40"}, ""},
      {"-2 -3 7 5 4", {"--zeros=255"}, ""},
      {"7 5 -30 0 -1", {"--crlf", "--tabs", "--zeros", "12"}, ""},
      {"1 1 10 0 0", {"--one-distance=7000"}, "7000\n"},
      {"4 9 100 -3 2", {"--one-distance", "100", "--crlf"}, "100\n"},
      {"1 1 0 0 0", {}, "4\n"},  // the centre is a corner of four cells
  };
  for (const GeneratedCase& row : cases) {
    SCOPED_TRACE(row.input);
    dir_.write("in.txt", row.input);
    std::vector<std::string> args = {"in.txt", "out.txt", "ans.txt"};
    args.insert(args.end(), row.shape.begin(), row.shape.end());
    const RunResult generated = cellgen(args);
    ASSERT_EQ(generated.exit_code, 0) << generated.standard_error;
    EXPECT_EQ(generated.standard_error, "");
    if (!row.count.empty()) {
      EXPECT_EQ(dir_.read("ans.txt"), row.count);
    }
    EXPECT_EQ(check("in.txt", "out.txt", "ans.txt"), result_file(0, ""));
  }
}

// Every input the generator writes for, the checker accepts with what it wrote; every input it
// rejects, the checker rejects as the jury's fault, and the generator then creates no file.
TEST_F(CellgenTest, TheGeneratorAcceptsExactlyTheInputsTheCheckerAccepts) {
  struct AgreementCase {
    const char* what;
    std::string input;
    std::string refusal;  // UTF-8, the checker's comment on the input; empty when accepted
  };
  const std::string integer_expected = " ожидалось дл. целое (in.txt)";
  const std::string too_big = "PE Слишком большое число (ожидалось целое) (in.txt)";
  const std::string data_ends = "PE Неожиданный конец файла (in.txt)";
  const std::vector<AgreementCase> cases = {
      {"every blank", "\t2\r\n3 3\n5\r4\r\n", ""},
      {"signs and leading zeros", "+2 -0003 00003 -0 +0005", ""},
      {"hexadecimal", "$2 -$3 $0003 $0 $5", ""},
      {"32 bits of hex wrap to -1", "$FFFFFFFF 1 2 0 0", ""},
      {"the 16-bit extremes", "1 1 2 -32768 32767", ""},
      {"a 255-byte token", std::string(254, '0') + "2 3 3 5 4", ""},
      {"what follows the fifth value is not read", "2 3 3 5 4 junk\x0c" + std::string(300, 'x'),
       ""},
      {"a byte 26 ends the data",
       "2 3 3 5 4\x1a"
       "junk",
       ""},
      {"a byte 26 ends the last token",
       "2 3 3 5 4\x1a"
       "7",
       ""},
      {"a form feed is no blank",
       "2 3 3\x0c"
       "5 4",
       "PE Вместо \"3\x0c"
       "5\"" +
           integer_expected},
      {"a vertical tab is no blank",
       "2 3 3\x0b"
       "5 4",
       "PE Вместо \"3\x0b"
       "5\"" +
           integer_expected},
      {"a NUL is no blank",
       std::string("2 3 3\0"
                   "5 4",
                   9),
       std::string("PE Вместо \"3") + '\0' + "5\"" + integer_expected},
      {"a sign alone", "2 3 + 5 4", "PE Вместо \"+\"" + integer_expected},
      {"two signs", "2 3 --3 5 4", "PE Вместо \"--3\"" + integer_expected},
      {"a dollar alone", "2 $ 3 5 4", "PE Вместо \"$\"" + integer_expected},
      {"a letter after digits", "2 3 3 5 4x", "PE Вместо \"4x\"" + integer_expected},
      {"ten digits beyond 32 bits", "2 3 3 5 2147483648",
       "PE Вместо \"2147483648\"" + integer_expected},
      {"ten digits within 32 bits", "2 3 3 5 2147483647", too_big},
      {"one past 16 bits", "2 3 32768 5 4", too_big},
      {"one below 16 bits", "2 3 3 -32769 4", too_big},
      {"a 256-byte token", std::string(255, '0') + "2 3 3 5 4",
       "PE Слишком длинная строка во входном файле (in.txt)"},
      {"an empty file", "", data_ends},
      {"four values", "2 3 3 5\n", data_ends},
      {"a byte 26 before the fifth value",
       "2 3 3 5 \x1a"
       "4",
       data_ends},
      {"a zero cell size", "0 3 3 5 4", "Нулевой размер клетки (in.txt)"},
  };
  dir_.write("empty.txt", "");
  dir_.write("zero.txt", "0\n");
  for (const AgreementCase& row : cases) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(dir_.file("out.txt"));
    std::filesystem::remove(dir_.file("ans.txt"));
    dir_.write("in.txt", row.input);
    const RunResult generated = cellgen({"in.txt", "out.txt", "ans.txt"});
    if (row.refusal.empty()) {
      EXPECT_EQ(generated.exit_code, 0) << generated.standard_error;
      EXPECT_EQ(generated.standard_error, "");
      EXPECT_EQ(check("in.txt", "out.txt", "ans.txt"), result_file(0, ""));
    } else {
      EXPECT_EQ(generated.exit_code, 1);
      expect_one_line(generated);
      EXPECT_EQ(generated.standard_error.rfind("cellgen: in.txt: ", 0), 0u);
      EXPECT_EQ(dir_.read("out.txt"), "<none>");
      EXPECT_EQ(dir_.read("ans.txt"), "<none>");
      EXPECT_EQ(check("in.txt", "empty.txt", "zero.txt", 4), result_file(4, row.refusal));
    }
  }
}

// A count the checker cannot read is refused before anything is written: no file is created,
// and files already there are left as they were.
TEST_F(CellgenTest, ACountBeyond32BitsIsRefusedBeforeAnythingIsWritten) {
  dir_.write("in.txt", "1 1 32767 0 0");
  const RunResult fresh = cellgen({"in.txt", "out.txt", "ans.txt"});
  EXPECT_EQ(fresh.exit_code, 1);
  expect_one_line(fresh);
  EXPECT_NE(fresh.standard_error.find("3373"), std::string::npos) << fresh.standard_error;
  EXPECT_EQ(dir_.read("out.txt"), "<none>");
  EXPECT_EQ(dir_.read("ans.txt"), "<none>");

  dir_.write("out.txt", "earlier output");
  dir_.write("ans.txt", "earlier answer");
  EXPECT_EQ(cellgen({"in.txt", "out.txt", "ans.txt"}).exit_code, 1);
  EXPECT_EQ(dir_.read("out.txt"), "earlier output");
  EXPECT_EQ(dir_.read("ans.txt"), "earlier answer");
}

TEST_F(CellgenTest, UsageErrorsAreOneLineAndExit2) {
  dir_.write("in.txt", "2 3 3 5 4");
  struct UsageCase {
    std::vector<std::string> args;
    std::string message;  // what the line must hold
  };
  const std::vector<UsageCase> cases = {
      {{}, "three files are needed, INPUT OUTPUT ANSWER, not 0"},
      {{"in.txt", "out.txt"}, "not 2"},
      {{"in.txt", "out.txt", "ans.txt", "res.txt"}, "not 4"},
      {{"in.txt", "out.txt", "ans.txt", "--bogus"}, "unknown option --bogus"},
      {{"-x", "in.txt", "out.txt", "ans.txt"}, "unknown option -x"},
      {{"in.txt", "out.txt", "ans.txt", "--zeros=256"}, "--zeros takes a number from 0 to 255"},
      {{"in.txt", "out.txt", "ans.txt", "--blanks=-1"}, "--blanks takes a number"},
      {{"in.txt", "out.txt", "ans.txt", "--blanks="}, "--blanks takes a number"},
      {{"in.txt", "out.txt", "ans.txt", "--one-distance=2147483648"}, "--one-distance takes"},
      {{"in.txt", "out.txt", "ans.txt", "--blanks"}, "--blanks needs a value"},
      {{"in.txt", "out.txt", "ans.txt", "--crlf=yes"}, "--crlf=yes: the option takes no value"},
      {{"in.txt", "in.txt", "ans.txt"}, "INPUT and OUTPUT name one file"},
      {{"in.txt", "out.txt", "./in.txt"}, "INPUT and ANSWER name one file"},
      {{"in.txt", "same.txt", "same.txt"}, "OUTPUT and ANSWER name one file"},
      {{"in.txt", "out.txt", "ans.txt", "--zeros=1", "--blanks=1", "--crlf", "--tabs", "-"},
       "not 4"},
      {{"in.txt", "out.txt", "ans.txt", "--", "--crlf"}, "not 4"},
  };
  for (const UsageCase& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.args));
    const RunResult run = cellgen(row.args);
    EXPECT_EQ(run.exit_code, 2);
    expect_one_line(run);
    EXPECT_NE(run.standard_error.find(row.message), std::string::npos) << run.standard_error;
    EXPECT_EQ(dir_.read("out.txt"), "<none>");
    EXPECT_EQ(dir_.read("ans.txt"), "<none>");
    EXPECT_EQ(dir_.read("same.txt"), "<none>");
    EXPECT_EQ(dir_.read("in.txt"), "2 3 3 5 4");
  }
}

// A file that cannot be read or written is exit 3 with the system's reason and no usage text;
// a file that could not be written whole is not left behind.
TEST_F(CellgenTest, InputOutputErrorsAreOneLineAndExit3) {
  dir_.write("in.txt", "2 3 3 5 4");
  std::filesystem::create_directory(dir_.file("folder"));
  struct FileCase {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<FileCase> cases = {
      {{"missing.txt", "out.txt", "ans.txt"}, "cannot read missing.txt: No such file or directory"},
      {{"folder", "out.txt", "ans.txt"}, "cannot read folder: Is a directory"},
      {{"in.txt", "none/out.txt", "ans.txt"},
       "cannot create none/out.txt: No such file or directory"},
      {{"in.txt", "out.txt", "none/ans.txt"},
       "cannot create none/ans.txt: No such file or directory"},
      {{"in.txt", "out.txt", "folder"}, "cannot create folder: Is a directory"},
      {{"in.txt", "/dev/full", "ans.txt"}, "cannot write /dev/full: No space left on device"},
      {{"in.txt", "out.txt", "/dev/full"}, "cannot write /dev/full: No space left on device"},
  };
  for (const FileCase& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.args));
    const RunResult run = cellgen(row.args);
    EXPECT_EQ(run.exit_code, 3);
    expect_one_line(run);
    EXPECT_EQ(run.standard_error, "cellgen: " + row.message + "\n");
    EXPECT_EQ(dir_.read("out.txt"), "<none>");
    EXPECT_EQ(dir_.read("ans.txt"), "<none>");
    // What the run did not create is not its to remove.
    EXPECT_TRUE(std::filesystem::is_directory(dir_.file("folder")));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  }
}

// Two names of one regular file are refused, but a device may take both.
TEST_F(CellgenTest, ADeviceMayTakeBothFiles) {
  if (!testing_own_programs()) GTEST_SKIP() << "/dev/null is a device only on Linux";
  dir_.write("in.txt", "2 3 3 5 4");
  const RunResult run = cellgen({"in.txt", "/dev/null", "/dev/null"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.standard_error, "");
}

TEST_F(CellgenTest, HelpAndVersionGoToStandardOutput) {
  struct InfoCase {
    std::vector<std::string> args;
    std::string begins;
  };
  const std::vector<InfoCase> cases = {
      {{"--help"}, "usage: cellgen INPUT OUTPUT ANSWER [options]\n"},
      {{"in.txt", "--crlf", "--help", "--bogus"}, "usage: cellgen INPUT OUTPUT ANSWER"},
      {{"--version"}, "cellgen " CELLCHECK_VERSION "\n"},
      {{"--vers"}, "cellgen " CELLCHECK_VERSION "\n"},  // a unique prefix names the option
  };
  for (const InfoCase& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.args));
    const RunResult run = cellgen(row.args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.standard_output.rfind(row.begins, 0), 0u) << run.standard_output;
    EXPECT_EQ(run.standard_error, "");
  }
  EXPECT_TRUE(std::regex_match(cellgen({"--version"}).standard_output,
                               std::regex("cellgen [0-9]+\\.[0-9]+\\.[0-9]+\n")));
}

// The help text and the manual page name the same options.
TEST_F(CellgenTest, TheManualPageNamesEveryOptionOfTheHelp) {
  std::string page;
  ASSERT_TRUE(read_file(CELLGEN_MAN_PAGE, page));
  const std::string help = cellgen({"--help"}).standard_output;
  std::size_t named = 0;
  for (std::size_t at = help.find("  --"); at != std::string::npos; at = help.find("  --", at)) {
    at += 4;
    const std::string option = help.substr(at, help.find_first_of("= ", at) - at);
    SCOPED_TRACE(option);
    std::string spelled;  // every hyphen of an option is a minus sign in the page's source
    for (const char c : option) spelled += c == '-' ? "\\-" : std::string(1, c);
    EXPECT_NE(page.find(".It Fl \\-" + spelled), std::string::npos);
    ++named;
  }
  EXPECT_EQ(named, 7u);
}

// The options take their values either way and stand anywhere on the line.
TEST_F(CellgenTest, OptionsMeanTheSameWhereverAndHoweverWritten) {
  dir_.write("in.txt", "3 1 20 -7 11");
  const std::vector<std::vector<std::string>> spellings = {
      {"in.txt", "out.txt", "ans.txt", "--zeros=6", "--blanks", "2", "--tabs"},
      {"--zeros", "6", "in.txt", "--blanks=2", "out.txt", "--tabs", "ans.txt"},
      {"--tabs", "--zer=6", "--blanks=2", "--", "in.txt", "out.txt", "ans.txt"},
  };
  std::string first;
  for (const std::vector<std::string>& args : spellings) {
    SCOPED_TRACE(testing::PrintToString(args));
    ASSERT_EQ(cellgen(args).exit_code, 0);
    const std::string output = dir_.read("out.txt");
    EXPECT_EQ(output.rfind("  -00009\t  000010\n", 0), 0u) << output.substr(0, 40);
    if (first.empty()) first = output;
    EXPECT_EQ(output, first);
  }
}

TEST_F(CellgenTest, GeneratorWarnsWhereTheCheckersMeasureWraps) {
  dir_.write("in.txt", "32767 32767 32767 32767 32767");
  const RunResult generated = cellgen({"in.txt", "out.txt", "ans.txt"});
  EXPECT_EQ(generated.exit_code, 0);
  EXPECT_NE(generated.standard_error.find("wraps"), std::string::npos) << generated.standard_error;
  expect_one_line(generated);
}

}  // namespace
}  // namespace checker_test
