#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/input/check_stream.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/report/verdict.h"
#include "testing/fake_platform.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::cp;

TEST(VerdictTableTest, NamesAndColoursAreTheProtocols) {
  struct Row {
    int code;
    int colour;
    const char* name;
  };
  const Row rows[] = {
      {0, 10, "ok"},
      {1, 14, "PC Частично-верный ответ"},
      {2, 12, "WA Неверный ответ"},
      {3, 12, "PE Неверный формат вывода"},
      {4, 12, "Облом"},
      {5, 11, "PE Неверный формат вывода"},
  };
  ASSERT_EQ(verdict_table.size(), std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    const VerdictStyle* style = find_verdict_style(static_cast<Verdict>(row.code));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(static_cast<int>(style->verdict), row.code);
    EXPECT_EQ(style->name, cp(row.name));
    EXPECT_EQ(style->colour, row.colour);
  }
  EXPECT_EQ(find_verdict_style(static_cast<Verdict>(6)), nullptr);
  EXPECT_EQ(find_verdict_style(static_cast<Verdict>(255)), nullptr);
}

class VerdictTest : public testing::Test {
 protected:
  // Opens all three streams; the output holds `output`.
  void open_streams(std::string output = "") {
    fake_.files["in"] = {"1"};
    fake_.files["out"] = {std::move(output)};
    fake_.files["ans"] = {"1"};
    input_stream.open("in", StreamRole::InputFile);
    output_stream.open("out", StreamRole::OutputFile);
    answer_stream.open("ans", StreamRole::AnswerFile);
  }
  int finish(Verdict verdict, std::string_view comment_utf8) {
    return exit_code_of([&] { finish_check(verdict, Text(cp(comment_utf8))); });
  }

  FakePlatform fake_;
};

struct ReportCase {
  Verdict verdict;
  std::string comment;
  std::string console;  // without a result file; "[N]" marks a colour change
  int exit_code;        // without a result file
  int file_code;        // the number in the result file
  std::string file_name;
  std::string file_comment;
};

TEST_F(VerdictTest, EachVerdictReportsNameColourFileAndExitCode) {
  const std::vector<ReportCase> cases = {
      {Verdict::Ok, "", "[10]ok[7]  \n", 0, 0, "ok", ""},
      {Verdict::PartiallyCorrect, "half", "[14]PC Частично-верный ответ[7] half \n", 1, 1,
       "PC Частично-верный ответ", "half"},
      {Verdict::WrongAnswer, "Нарушен порядок", "[12]WA Неверный ответ[7] Нарушен порядок \n", 2, 2,
       "WA Неверный ответ", "Нарушен порядок"},
      {Verdict::PresentationError, "bad", "[12]PE Неверный формат вывода[7] bad \n", 3, 3,
       "PE Неверный формат вывода", "bad"},
      {Verdict::CheckerFailure, "broken", "[12]Облом[7] broken \n", 4, 4, "Облом", "broken"},
      {Verdict::ExtraOutput, "ignored",
       "[11]PE Неверный формат вывода[7] Лишняя информация в выходном файле \n", 3, 3,
       "PE Неверный формат вывода", "Лишняя информация в выходном файле"},
      {static_cast<Verdict>(9), "x", "[12]Облом[7] Неизвестный код ??? \n", 4, 4, "Облом",
       "Неизвестный код ???"},
  };
  for (const ReportCase& row : cases) {
    SCOPED_TRACE(static_cast<int>(row.verdict));
    {
      FakePlatform fake;
      EXPECT_EQ(finish(row.verdict, row.comment), row.exit_code);
      EXPECT_EQ(fake.console, cp(row.console));
      EXPECT_TRUE(fake.written.empty());
      EXPECT_EQ(fake.tones.size(), row.file_code == 4 ? 1u : 0u);
    }
    {
      FakePlatform fake;
      report_to("res");
      EXPECT_EQ(finish(row.verdict, row.comment), row.file_code == 4 ? 4 : 0);
      EXPECT_EQ(fake.written["res"],
                result_file_bytes(row.file_code, cp(row.file_name), cp(row.file_comment)));
      EXPECT_EQ(fake.console, "\n") << "only a line end with a result file";
      EXPECT_EQ(fake.tones.size(), row.file_code == 4 ? 1u : 0u);
    }
  }
}

TEST_F(VerdictTest, ResultFileBytesAreThreeCrLfLines) {
  EXPECT_EQ(result_file_bytes(2, "WA", "c"),
            ".Quorvex Result Number = 2\r\n.Result name (optional) = WA\r\n"
            ".Check Comments = c\r\n");
}

TEST_F(VerdictTest, AcceptedOutputMayEndOnlyInBlanks) {
  open_streams("1 \t\r\n");
  EXPECT_EQ(output_stream.read_long(), 1);
  EXPECT_EQ(finish(Verdict::Ok, ""), 0);
  EXPECT_EQ(fake_.console, "[10]ok[7]  \n");
}

TEST_F(VerdictTest, AcceptedOutputWithTrailingDataIsPresentationError) {
  open_streams("\r\n x");
  EXPECT_EQ(finish(Verdict::Ok, ""), 3);
  EXPECT_EQ(fake_.console,
            cp("[11]PE Неверный формат вывода[7] Лишняя информация в выходном файле \n"));
}

TEST_F(VerdictTest, BytesAfterByteTwentySixAreNotTrailingData) {
  open_streams(
      " \x1a"
      "x");
  EXPECT_EQ(finish(Verdict::Ok, ""), 0);
}

TEST_F(VerdictTest, StreamsCloseExceptAfterCheckerFailure) {
  open_streams();
  EXPECT_EQ(fake_.open_readers, 3);
  finish(Verdict::WrongAnswer, "");
  EXPECT_EQ(fake_.open_readers, 0);
  open_streams();
  finish(Verdict::CheckerFailure, "");
  EXPECT_EQ(fake_.open_readers, 3);
}

TEST_F(VerdictTest, ToneIsOneHundredHertzForThirtyMilliseconds) {
  report_to("res");
  finish(Verdict::CheckerFailure, "");
  ASSERT_EQ(fake_.tones.size(), 1u);
  EXPECT_EQ(fake_.tones[0], std::make_pair(100, 30));
}

TEST_F(VerdictTest, ResultFileFaultsBecomeCheckerFailure) {
  for (WriteFault fault : {WriteFault::Create, WriteFault::Write, WriteFault::Close}) {
    SCOPED_TRACE(static_cast<int>(fault));
    FakePlatform fake;
    fake.write_fault = fault;
    report_to("res");
    EXPECT_EQ(finish(Verdict::WrongAnswer, "x"), 4);
    EXPECT_EQ(fake.console, "\n") << "the restarted report leaves the console alone too";
    EXPECT_EQ(fake.tones.size(), 1u);
    EXPECT_EQ(fake.written.count("res") == 0 || fake.written["res"].empty(), true);
  }
}

TEST_F(VerdictTest, ResultFileFaultOnCheckerFailureIsTriedOnce) {
  fake_.write_fault = WriteFault::Create;
  report_to("res");
  EXPECT_EQ(finish(Verdict::CheckerFailure, "x"), 4);
  EXPECT_EQ(fake_.tones.size(), 2u) << "the report and its restart each sound the tone";
}

TEST_F(VerdictTest, ConsoleTextIsCutAt255Bytes) {
  const std::string c254(254, 'c');
  const std::string c255(255, 'c');
  finish(Verdict::WrongAnswer, c254);
  EXPECT_EQ(fake_.console, cp("[12]WA Неверный ответ[7] ") + c254 + "\n");
  FakePlatform fake;
  report_to("res");
  finish(Verdict::WrongAnswer, c255);
  EXPECT_EQ(fake.written["res"], result_file_bytes(2, cp("WA Неверный ответ"), c255));
  report_to(std::nullopt);
  fake.console.clear();
  finish(Verdict::WrongAnswer, c255);
  EXPECT_EQ(fake.console, cp("[12]WA Неверный ответ[7] ") + c255.substr(0, 254) + "\n");
}

}  // namespace
}  // namespace checker
