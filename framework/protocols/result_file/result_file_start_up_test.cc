#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/input/check_stream.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "testing/fake_platform.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::cp;

const char kUsage[] =
    "Программа должна запускаться с параметрами: <INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> "
    "[<Result_File>]";

TEST(StartCheckTest, WrongArgumentCountIsUsageOnConsole) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"in", "out"}, {"in", "out", "ans", "res", "x"}}) {
    SCOPED_TRACE(args.size());
    FakePlatform fake;
    fake.args = args;
    EXPECT_EQ(exit_code_of([] { start_run(result_file_protocol); }), 4);
    EXPECT_EQ(fake.console, cp(std::string("[12]Облом[7] ") + kUsage + " \n"));
    EXPECT_TRUE(fake.written.empty()) << "no result file even when a fifth argument exists";
    EXPECT_EQ(fake.tones.size(), 1u);
  }
}

TEST(StartCheckTest, ThreeArgumentsOpenTheStreamsWithoutAResultFile) {
  FakePlatform fake;
  fake.args = {"in", "out", "ans"};
  fake.files = {{"in", {"5"}}, {"out", {"6"}}, {"ans", {"7"}}};
  start_run(result_file_protocol);
  EXPECT_FALSE(result_file_named());
  EXPECT_EQ(input_stream.read_long(), 5);
  EXPECT_EQ(output_stream.read_long(), 6);
  EXPECT_EQ(answer_stream.read_long(), 7);
}

TEST(StartCheckTest, MissingOutputIsFoundBeforeTheAnswerIsOpened) {
  FakePlatform fake;
  fake.args = {"in", "out", "ans"};
  fake.files = {{"in", {"5"}}, {"ans", {"7"}}};
  EXPECT_EQ(exit_code_of([] { start_run(result_file_protocol); }), 3);
  EXPECT_EQ(fake.open_readers, 0) << "the answer file was never opened";
}

}  // namespace
}  // namespace checker
