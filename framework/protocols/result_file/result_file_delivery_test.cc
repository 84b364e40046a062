#include "framework/protocols/result_file/result_file_delivery.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/input/finish_check.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "framework/report/verdict.h"
#include "testing/expected_verdicts.h"
#include "testing/fake_platform.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::cp;
using checker_test::expected;
using checker_test::ExpectedVerdict;

// A run over three empty files, with the result file "res" or none, that ends in `verdict` with
// `comment_cp866`; its exit code.
int run_to(FakePlatform& fake, bool result_file, Verdict verdict,
           const std::string& comment_cp866) {
  fake.args = {"in", "out", "ans"};
  if (result_file) fake.args.emplace_back("res");
  fake.files = {{"in", {""}}, {"out", {""}}, {"ans", {""}}};
  return exit_code_of([&] {
    start_run(result_file_protocol);
    finish_check(verdict, Text(comment_cp866));
  });
}

// The verdict's name in its colour, then light grey again, as the console shows it.
std::string coloured_name(const ExpectedVerdict& row) {
  return "[" + std::to_string(row.colour) + "]" + cp(row.name) + "[7]";
}

// Every verdict the protocol's way: without a result file its name in its colour and the comment
// on the console and its code as the exit code; with one, the result file alone and the exit
// code 0 but for a checker failure. A checker failure sounds the tone either way.
TEST(ResultFileDeliveryTest, EveryVerdictGivesItsConsoleResultFileAndExitCode) {
  for (const ExpectedVerdict& row : checker_test::expected_verdicts()) {
    SCOPED_TRACE(static_cast<int>(row.verdict));
    const std::string comment = cp(row.fixed_comment != nullptr ? row.fixed_comment : "fine");
    {
      FakePlatform fake;
      EXPECT_EQ(run_to(fake, false, row.verdict, cp("fine")), row.result_file_code);
      EXPECT_EQ(fake.console, coloured_name(row) + " " + comment + " \n");
      EXPECT_TRUE(fake.written.empty());
      EXPECT_EQ(fake.tones.size(), row.tone ? 1u : 0u);
    }
    {
      FakePlatform fake;
      EXPECT_EQ(run_to(fake, true, row.verdict, cp("fine")), row.exit_with_result_file);
      EXPECT_EQ(fake.written, (std::map<std::string, std::string>{
                                  {"res", checker_test::result_file_lines(
                                              row.result_file_code, cp(row.name), comment)}}));
      EXPECT_EQ(fake.console, "\n") << "only a line end with a result file";
      EXPECT_EQ(fake.tones.size(), row.tone ? 1u : 0u);
    }
  }
}

TEST(ResultFileDeliveryTest, TheToneIsOneHundredHertzForThirtyMilliseconds) {
  FakePlatform fake;
  (void)run_to(fake, true, Verdict::CheckerFailure, "");
  EXPECT_EQ(fake.tones, (std::vector<std::pair<int, int>>{{100, 30}}));
}

// The console shows one text: a blank, the comment and a blank, cut at 255 bytes as every text
// is. The result file keeps the whole comment.
TEST(ResultFileDeliveryTest, TheConsoleLineIsCutAt255Bytes) {
  const std::string wrong = coloured_name(expected(Verdict::WrongAnswer));
  const std::vector<std::pair<std::size_t, std::string>> cases = {
      {253, " " + std::string(253, 'c') + " "},
      {254, " " + std::string(254, 'c')},
      {255, " " + std::string(254, 'c')},
  };
  for (const auto& [length, shown] : cases) {
    SCOPED_TRACE(length);
    FakePlatform fake;
    (void)run_to(fake, false, Verdict::WrongAnswer, std::string(length, 'c'));
    EXPECT_EQ(fake.console, wrong + shown + "\n");
  }
  FakePlatform fake;
  (void)run_to(fake, true, Verdict::WrongAnswer, std::string(255, 'c'));
  EXPECT_EQ(fake.written["res"], checker_test::result_file_cp(2, std::string(255, 'c')));
}

// Without a result file the report closes the streams, but not after a checker failure, which
// the run may have met in them.
TEST(ResultFileDeliveryTest, TheStreamsCloseExceptAfterACheckerFailure) {
  for (const auto& [verdict, left_open] : std::vector<std::pair<Verdict, int>>{
           {Verdict::WrongAnswer, 0}, {Verdict::CheckerFailure, 3}}) {
    SCOPED_TRACE(static_cast<int>(verdict));
    FakePlatform fake;
    (void)run_to(fake, false, verdict, "");
    EXPECT_EQ(fake.open_readers, left_open);
  }
}

// A result file that cannot be created, written or closed makes the run a checker failure,
// reported without trying the file again: the console keeps only its line end, and the tone
// sounds once for the restarted report, or twice when the report was a checker failure already.
TEST(ResultFileDeliveryTest, AResultFileThatCannotBeWrittenIsACheckerFailure) {
  for (const Verdict verdict : {Verdict::WrongAnswer, Verdict::CheckerFailure}) {
    for (const WriteFault fault : {WriteFault::Create, WriteFault::Write, WriteFault::Close}) {
      SCOPED_TRACE(testing::Message()
                   << static_cast<int>(verdict) << ", fault " << static_cast<int>(fault));
      FakePlatform fake;
      fake.write_fault = fault;
      EXPECT_EQ(run_to(fake, true, verdict, "x"), 4);
      EXPECT_EQ(fake.console, "\n");
      EXPECT_EQ(fake.tones.size(), verdict == Verdict::CheckerFailure ? 2u : 1u);
      EXPECT_TRUE(fake.written.count("res") == 0 || fake.written["res"].empty());
    }
  }
}

// A result file that names one of the files being read would destroy it: it is refused as a
// result file that cannot be created, and every file stays as it was.
TEST(ResultFileDeliveryTest, ResultFileNamingAFileBeingReadIsRefused) {
  struct Case {
    const char* what;
    std::string result_file;
    bool answer_exists;
    bool output_exists = true;
  };
  const std::vector<Case> cases = {
      {"the input file", "in", true},
      {"the output file", "out", true},
      {"the answer file", "ans", true},
      {"the answer file by a link", "link-to-ans", true},
      {"a missing answer file by another spelling", "sub/../ans", false},
      // The missing output is reported before the answer file is opened.
      {"the answer file not yet opened, by a link", "link-to-ans", true, false},
      {"a dangling link to a missing answer file", "dangling", false},
      {"a dangling link to an answer file not yet opened", "dangling", false, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.args = {"in", "out", "ans", row.result_file};
    fake.files = {{"in", {"in bytes"}}};
    if (row.output_exists) fake.files["out"] = {"out bytes"};
    if (row.answer_exists) fake.files["ans"] = {"ans bytes"};
    fake.links["link-to-ans"] = "ans";
    fake.links["dangling"] = "sub/../ans";
    const std::map<std::string, FakeFile> before = fake.files;
    EXPECT_EQ(exit_code_of([] {
                start_run(result_file_protocol);
                finish_check(Verdict::WrongAnswer, Text("x"));
              }),
              4);
    EXPECT_TRUE(fake.written.empty()) << "nothing was written";
    for (const auto& [name, file] : before) EXPECT_EQ(fake.files[name].bytes, file.bytes) << name;
    EXPECT_EQ(fake.console, "\n");
    EXPECT_EQ(fake.tones.size(), 1u);
  }
}

TEST(ResultFileDeliveryTest, AResultFileBesideTheFilesIsWritten) {
  FakePlatform fake;
  fake.args = {"in", "out", "sub/ans", "sub/res"};
  fake.files = {{"in", {""}}, {"out", {""}}, {"sub/ans", {""}}};
  EXPECT_EQ(exit_code_of([] {
              start_run(result_file_protocol);
              finish_check(Verdict::WrongAnswer, Text("x"));
            }),
            0);
  EXPECT_EQ(fake.written["sub/res"], checker_test::result_file(2, "x"));
}

// Standard error sent to the result file itself, with no terminal: the console's line end, from
// that descriptor's start, would take the verdict's first byte. Another file keeps it.
TEST(ResultFileDeliveryTest, AConsoleThatIsTheResultFileGetsNoLineEnd) {
  for (const char* console : {"res", "log"}) {
    SCOPED_TRACE(console);
    FakePlatform fake;
    fake.args = {"in", "out", "ans", "res"};
    fake.files = {{"in", {""}}, {"out", {""}}, {"ans", {""}}, {"log", {""}}};
    fake.console_file_name = console;
    EXPECT_EQ(exit_code_of([] {
                start_run(result_file_protocol);
                finish_check(Verdict::WrongAnswer, Text("x"));
              }),
              0);
    EXPECT_EQ(fake.written["res"], checker_test::result_file(2, "x"));
    EXPECT_EQ(fake.console, std::string(console) == "res" ? "" : "\n");
  }
}

// The streams give their descriptors back before the result file is opened, for every verdict:
// a run whose three files took the last descriptors can still report.
TEST(ResultFileDeliveryTest, TheStreamsAreClosedBeforeTheResultFileIsOpened) {
  for (const Verdict verdict : {Verdict::Ok, Verdict::WrongAnswer, Verdict::CheckerFailure}) {
    SCOPED_TRACE(static_cast<int>(verdict));
    FakePlatform fake;
    fake.args = {"in", "out", "ans", "res"};
    fake.files = {{"in", {""}}, {"out", {""}}, {"ans", {""}}};
    (void)exit_code_of([&] {
      start_run(result_file_protocol);
      EXPECT_EQ(fake.open_readers, 3);
      finish_check(verdict, Text("x"));
    });
    EXPECT_EQ(fake.readers_open_at_each_write, std::vector<int>{0});
    EXPECT_EQ(fake.written["res"], checker_test::result_file(static_cast<int>(verdict), "x"));
  }
}

}  // namespace
}  // namespace checker
