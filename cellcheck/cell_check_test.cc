#include "cellcheck/cell_check.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "framework/start_check.h"
#include "testing/fake_platform.h"
#include "testing/report_bytes.h"

namespace cellcheck {
namespace {

using checker::exit_code_of;
using checker::FakePlatform;
using checker_test::CheckCase;
using checker_test::cp;
using checker_test::result_file;
using checker_test::verdict_name_utf8;

// Every outcome of the check, in-process on the fake platform, with the files (named in, out and
// ans) read in one block and in blocks so small that every token meets a block's edge.
TEST(RunCellCheckTest, OutcomesOnTheFakePlatform) {
  const std::string grid = "2 3 3 5 4\n";  // centre cell (4, 3); radius² 9
  const std::vector<CheckCase> cases = {
      {"accepted", grid, "4 3\n6 3\n2 3\n", "3", 0, ""},
      {"hexadecimal and signs", grid, "+4 $3 $6 -$FFFFFFFD 2 3", "3", 0, ""},
      {"order", grid, "6 3\n4 3\n2 3\n", "3", 2, "Нарушен порядок"},
      {"radius", grid, "4 3 6 3 0 0", "3", 2, "Расстояние больше $    3$"},
      {"repeat", grid, "4 3 6 3 6 3", "3", 2, " Точки повторились"},
      {"a repeat in an earlier group is no repeat", grid, "4 3 6 3 4 3", "3", 2, "Нарушен порядок"},
      {"too few", grid, "4 3 6 3 \r\n", "3", 2, "Слишком мало точек"},
      {"too many", grid, "4 3 6 3 2 3 4 6", "3", 2, "лишние точки в файлах"},
      {"byte 26 ends the output", grid, "4 3 6 3 2 3\x1a x", "3", 0, ""},
      {"nothing expected", grid, "\t", "0", 0, ""},
      {"x without y", grid, "4 3 6", "2", 3, "PE Неожиданный конец файла"},
      {"malformed token", grid, "4 3 6 y", "2", 3, "PE Вместо \"y\" ожидалось дл. целое"},
      {"input too short", "2 3 3 5", "", "0", 4, "PE Неожиданный конец файла (in)"},
      {"zero cell size", "0 3 3 5 4", "", "0", 4, "Нулевой размер клетки (in)"},
      {"answer missing", grid, "4 3", "", 4, "PE Неожиданный конец файла (ans)"},
  };
  for (const CheckCase& row : cases) {
    for (const std::size_t per_read :
         {static_cast<std::size_t>(-1), std::size_t{1}, std::size_t{3}}) {
      SCOPED_TRACE(testing::Message() << row.what << ", " << per_read << " bytes a read");
      for (const bool named : {true, false}) {
        FakePlatform fake;
        fake.args = {"in", "out", "ans"};
        if (named) fake.args.push_back("res");
        fake.files["in"] = {row.input, std::nullopt, per_read};
        fake.files["out"] = {row.output, std::nullopt, per_read};
        fake.files["ans"] = {row.answer, std::nullopt, per_read};
        const int exit_code = exit_code_of([] {
          checker::start_check();
          run_cell_check();
        });
        if (named) {
          EXPECT_EQ(exit_code, row.code == 4 ? 4 : 0);
          EXPECT_EQ(fake.written["res"], result_file(row.code, row.comment));
          EXPECT_EQ(fake.console, "\n");
        } else {
          EXPECT_EQ(exit_code, row.code);
          EXPECT_TRUE(fake.written.empty());
          const std::string colour = row.code == 0 ? "[10]" : "[12]";
          EXPECT_EQ(fake.console,
                    colour + cp(verdict_name_utf8(row.code)) + "[7] " + cp(row.comment) + " \n");
        }
        EXPECT_EQ(fake.tones.size(), row.code == 4 ? 1u : 0u);
      }
    }
  }
}

TEST(RunCellCheckTest, ReadErrorInTheOutputIsACheckerFailure) {
  FakePlatform fake;
  fake.args = {"in", "out", "ans", "res"};
  fake.files = {{"in", {"2 3 3 5 4"}}, {"out", {"4 3 6 3", 4, 2}}, {"ans", {"2"}}};
  EXPECT_EQ(exit_code_of([] {
              checker::start_check();
              run_cell_check();
            }),
            4);
  EXPECT_EQ(fake.written["res"], result_file(4, "Ошибка чтения out"));
}

}  // namespace
}  // namespace cellcheck
