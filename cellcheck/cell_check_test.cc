#include "cellcheck/cell_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "cellcheck/cell_distance.h"
#include "cellcheck/check_state.h"
#include "cellcheck/kernels/kernel_table.h"
#include "framework/report/verdict.h"
#include "testing/cells/check_cases.h"
#include "testing/cells/check_on_path.h"
#include "testing/fake_platform.h"
#include "testing/kept_report.h"
#include "testing/report_bytes.h"

namespace cellcheck {
namespace {

using checker::FakePlatform;
using checker::KeptReport;
using checker::Verdict;
using checker_test::CheckCase;
using checker_test::cp;

// Every whole check of the shared table, in-process on the fake platform, with the files read in
// one block and in blocks so small that every token meets a block's edge, on every kernel table
// and the general way: the verdict and comment it ends in. What each protocol makes of them is
// the protocols' own test, and the table runs through the programs end to end.
TEST(RunCellCheckTest, OutcomesOnTheFakePlatform) {
  std::vector<const KernelTable*> tables = checker_test::runnable_kernel_tables();
  tables.push_back(&checker_test::general_way());
  for (const CheckCase& row : checker_test::whole_check_cases()) {
    for (const std::size_t per_read :
         {static_cast<std::size_t>(-1), std::size_t{1}, std::size_t{3}}) {
      for (const KernelTable* kernels : tables) {
        SCOPED_TRACE(testing::Message()
                     << row.what << ", " << per_read << " bytes a read, " << kernels->name);
        EXPECT_EQ(
            checker_test::check_with(*kernels, row.input, row.output, row.answer, per_read).report,
            (KeptReport{static_cast<Verdict>(row.code), cp(row.comment)}));
      }
    }
  }
}

// The same table as a package's validator reads the answer, and the validator's own rows that
// need no flag: the answer, a count or a list, read across every block edge.
TEST(RunCellCheckTest, TheAnswerAsACountOrAListOnTheFakePlatform) {
  std::vector<CheckCase> rows = checker_test::whole_check_cases();
  for (const checker_test::PackageCheckCase& row : checker_test::package_check_cases()) {
    if (row.flags.empty() && !row.comment_as_written) rows.push_back(row.check);
  }
  const CheckRules rules = {AnswerForm::CountOrList, false};
  for (const CheckCase& row : rows) {
    const checker_test::Outcome outcome =
        row.as_package.value_or(checker_test::Outcome{row.code, row.comment});
    for (const std::size_t per_read :
         {static_cast<std::size_t>(-1), std::size_t{1}, std::size_t{3}}) {
      SCOPED_TRACE(testing::Message() << row.what << ", " << per_read << " bytes a read");
      EXPECT_EQ(checker_test::check_with(cellcheck::best_kernels(), row.input, row.output,
                                         row.answer, per_read, rules)
                    .report,
                (KeptReport{static_cast<Verdict>(outcome.code), cp(outcome.comment)}));
    }
  }
}

// The check notes what went wrong as a value as it reports it, the same on every kernel table and
// wherever block edges fall; a fault that a stream reports leaves the record empty.
TEST(RunCellCheckTest, TheFaultIsRecordedAsAValue) {
  const std::string grid = "2 3 3 5 4\n";  // centre cell (4, 3); radius² 9
  struct Case {
    const char* what;
    std::string output;
    const char* answer;
    CheckFault fault;
  };
  using Kind = CheckFaultKind;
  const std::vector<Case> cases = {
      {"accepted", "4 3\n6 3\n2 3\n", "3", {Kind::None, 3, {}, 0, 12}},
      {"out of order", "6 3\n4 3\n2 3\n", "3", {Kind::OutOfOrder, 1, {4, 3}, 0, 7}},
      {"beyond the radius", "4 3 6 3 0 0 ", "3", {Kind::BeyondRadius, 2, {0, 0}, 10, 11}},
      {"repeated", "4 3 6 3 6 3", "3", {Kind::Repeated, 2, {6, 3}, 1, 11}},
      {"too few", "4 3 6 3 \r\n", "3", {Kind::TooFew, 2, {}, 0, 10}},
      {"too many", "4 3 6 3 2 3 4 6", "3", {Kind::Trailing, 3, {}, 0, 12}},
      {"nothing expected", "\t", "0", {Kind::None, 0, {}, 0, 1}},
      {"a negative count", "", "-4", {Kind::None, 0, {}, 0, 0}},
      {"a token that is no integer", "4 3 6 y", "2", {}},
  };
  for (const Case& row : cases) {
    for (const std::size_t per_read : {static_cast<std::size_t>(-1), std::size_t{1}}) {
      for (const KernelTable* kernels : checker_test::runnable_kernel_tables()) {
        SCOPED_TRACE(testing::Message()
                     << row.what << ", " << per_read << " bytes a read, " << kernels->name);
        const CheckFault fault =
            checker_test::check_with(*kernels, grid, row.output, row.answer, per_read).fault;
        EXPECT_EQ(static_cast<int>(fault.kind), static_cast<int>(row.fault.kind));
        EXPECT_EQ(fault.accepted, row.fault.accepted);
        EXPECT_EQ(fault.cell.x, row.fault.cell.x);
        EXPECT_EQ(fault.cell.y, row.fault.cell.y);
        EXPECT_EQ(fault.distance, row.fault.distance);
        EXPECT_EQ(fault.stopped_at, row.fault.stopped_at);
      }
    }
  }
}

// A new run starts the check's record afresh: the fake platform begins every test with one.
TEST(RunCellCheckTest, ANewRunForgetsTheLastOne) {
  const checker_test::CheckEnd end = checker_test::check_with(
      cellcheck::scalar_kernels(), "1 1 10 0 0", "0 0 1 0 0 1 0 1", "4", 1);
  ASSERT_EQ(end.fault.kind, CheckFaultKind::Repeated);
  ASSERT_EQ(end.group_size, 2u);
  FakePlatform fake;
  EXPECT_EQ(check_state.fault, CheckFault());
  EXPECT_EQ(check_state.last_distance, 0);
  EXPECT_EQ(check_state.expected_count, 0);
  EXPECT_EQ(check_state.radius, 0);
  EXPECT_EQ(check_state.equal_group.size(), 0u);
  EXPECT_FALSE(check_state.equal_group.in_large_table());
  EXPECT_EQ(check_state.grid.cell_width, 0);
}

TEST(RunCellCheckTest, ReadErrorInTheOutputIsACheckerFailure) {
  FakePlatform fake;
  fake.files = {{"in.txt", {"2 3 3 5 4"}}, {"out.txt", {"4 3 6 3", 4, 2}}, {"ans.txt", {"2"}}};
  EXPECT_EQ(checker_test::cell_check_report(),
            (KeptReport{Verdict::CheckerFailure, cp("Ошибка чтения out.txt")}));
}

// Every cell of a 3 by 2 grid around (1, 2) within radius 40, in distance order: groups of one
// distance of every size the vectorised scan treats apart (short runs, long ones, runs across
// its batches).
std::vector<std::pair<int, int>> cells_in_order() {
  const Grid grid = make_grid(3, 2, 1, 2);
  std::vector<std::pair<std::int32_t, std::pair<int, int>>> cells;
  for (int x = -45; x <= 45; x += 3) {
    for (int y = -44; y <= 46; y += 2) {
      const std::int32_t d = cell_distance(grid, x, y);
      if (d <= 1600) cells.push_back({d, {x, y}});
    }
  }
  std::stable_sort(cells.begin(), cells.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(cells.size());
  for (const auto& cell : cells) pairs.push_back(cell.second);
  return pairs;
}

std::string text_of(const std::vector<std::pair<int, int>>& pairs, std::size_t odd_at = 0,
                    const std::string& odd = "") {
  std::string text;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    text += (i == odd_at && !odd.empty() ? odd : std::to_string(pairs[i].first)) + " " +
            std::to_string(pairs[i].second) + (i % 7 == 3 ? "\r\n" : "\n");
  }
  return text;
}

// Every kernel table's batches end every check exactly where the general way does: verdict,
// comment, the byte the output stream stopped at, the last distance and the group, for faults at
// every place of a batch and of a group, with reads of every size.
TEST(RunCellCheckTest, EveryKernelTableEndsAsTheGeneralWay) {
  const std::vector<std::pair<int, int>> pairs = cells_in_order();
  ASSERT_GT(pairs.size(), 600u);
  const std::string input = "3 2 40 1 2\n";
  const std::string answer = std::to_string(pairs.size());
  std::vector<std::pair<std::string, std::string>> outputs = {{"accepted", text_of(pairs)}};
  for (std::size_t at :
       {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{33},
        std::size_t{255}, std::size_t{256}, std::size_t{300}, pairs.size() - 1}) {
    std::vector<std::pair<int, int>> changed = pairs;
    if (at + 1 < pairs.size()) {
      std::swap(changed[at], changed[at + 1]);
      outputs.push_back({"swapped at " + std::to_string(at), text_of(changed)});
      changed = pairs;
    }
    if (at > 0) {
      changed[at] = changed[at - 1];
      outputs.push_back({"repeated at " + std::to_string(at), text_of(changed)});
      changed = pairs;
    }
    changed[at] = {900, 900};
    outputs.push_back({"beyond at " + std::to_string(at), text_of(changed)});
    for (const std::string odd : {"+1", "$1", "007", "-0", "1234567890", "x"}) {
      outputs.push_back({odd + " at " + std::to_string(at), text_of(pairs, at, odd)});
    }
  }
  for (const auto& [what, output] : outputs) {
    for (const std::size_t per_read :
         {static_cast<std::size_t>(-1), std::size_t{61}, std::size_t{4096}, std::size_t{1}}) {
      SCOPED_TRACE(testing::Message() << what << ", " << per_read << " bytes a read");
      const checker_test::CheckEnd general =
          checker_test::check_with(checker_test::general_way(), input, output, answer, per_read);
      if (what == "accepted") {
        EXPECT_EQ(general.report, (KeptReport{Verdict::Ok, ""}));
      }
      for (const KernelTable* kernels : checker_test::runnable_kernel_tables()) {
        EXPECT_EQ(checker_test::check_with(*kernels, input, output, answer, per_read), general)
            << kernels->name;
      }
    }
  }
}

}  // namespace
}  // namespace cellcheck
