#include "framework/protocols/common/run_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/input/check_stream.h"
#include "framework/input/finish_check.h"
#include "testing/fake_platform.h"

namespace checker {
namespace {

// A protocol of the test's own: two arguments, the input and the output, and the report kept.
std::optional<Report> delivered;
std::vector<std::string> steps;

[[noreturn]] void keep_report(const Report& report) {
  delivered = report;
  steps.emplace_back("deliver");
  end_process(7);
}

StartUp parse_two(std::span<const std::string> arguments) {
  steps.emplace_back("parse");
  StartUp start_up;
  if (arguments.size() != 2) {
    start_up.usage_error = Text("usage");
    return start_up;
  }
  start_up.files = {arguments[0], arguments[1], std::string()};
  return start_up;
}

void open_two(const StartUp& start_up) {
  steps.emplace_back("open");
  input_stream.open(start_up.files.input, StreamRole::InputFile);
  output_stream.open(start_up.files.output, StreamRole::OutputFile);
}

const Protocol kTwoFiles = {parse_two, open_two, keep_report, {9, "short\n"}, false};

class RunStartTest : public testing::Test {
 protected:
  RunStartTest() {
    delivered.reset();
    steps.clear();
  }
  FakePlatform fake_;
};

TEST_F(RunStartTest, AUsageErrorReachesTheProtocolsOwnDeliveryBeforeAnyFileIsOpened) {
  fake_.args = {"in"};
  EXPECT_EQ(exit_code_of([] { run_check(kTwoFiles, [] { steps.emplace_back("check"); }); }), 7);
  EXPECT_EQ(steps, (std::vector<std::string>{"parse", "deliver"}));
  ASSERT_TRUE(delivered);
  EXPECT_EQ(delivered->verdict, Verdict::CheckerFailure);
  EXPECT_EQ(delivered->comment.view(), "usage");
}

TEST_F(RunStartTest, TheCheckRunsOnTheOpenedStreamsAndTheDeliveryReadsWhatStartUpParsed) {
  fake_.args = {"in", "out"};
  fake_.files = {{"in", {"5"}}, {"out", {"5"}}};
  EXPECT_EQ(exit_code_of([] {
              run_check(kTwoFiles, [] {
                steps.emplace_back("check");
                if (input_stream.read_long() == output_stream.read_long()) {
                  finish_check(Verdict::Ok, Text());
                }
                finish_check(Verdict::WrongAnswer, Text("differs"));
              });
            }),
            7);
  EXPECT_EQ(steps, (std::vector<std::string>{"parse", "open", "check", "deliver"}));
  EXPECT_EQ(delivered->verdict, Verdict::Ok);
  EXPECT_EQ(start_up().files.output, "out");
}

// A check must end in a verdict; one that comes back is the checker's failure, never a run with
// no report.
TEST_F(RunStartTest, ACheckThatComesBackIsACheckerFailure) {
  fake_.args = {"in", "out"};
  fake_.files = {{"in", {""}}, {"out", {""}}};
  EXPECT_EQ(exit_code_of([] { run_check(kTwoFiles, [] {}); }), 7);
  EXPECT_EQ(delivered->verdict, Verdict::CheckerFailure);
  EXPECT_EQ(delivered->comment.view(), cp866("Проверка закончилась без вердикта").view());
}

// A new run forgets what the last one's start-up parsed.
TEST(RunStartNewRunTest, ANewRunForgetsTheStartUp) {
  {
    FakePlatform fake;
    fake.args = {"in", "out"};
    fake.files = {{"in", {""}}, {"out", {""}}};
    start_run(kTwoFiles);
    ASSERT_EQ(start_up().files.output, "out");
  }
  FakePlatform fake;
  EXPECT_EQ(start_up().files.output, "");
}

}  // namespace
}  // namespace checker
