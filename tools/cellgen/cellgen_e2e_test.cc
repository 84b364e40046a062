// The generator as a process: its outputs are accepted by the checker, and it says where the
// checker's measure differs from the true distance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

class CellgenTest : public testing::Test {
 protected:
  TempDir dir_;
};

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
      {"-2 -3 7 5 4", {"--zeros", "255"}, ""},
      {"7 5 -30 0 -1", {"--crlf", "--tabs", "--zeros", "12"}, ""},
      {"1 1 10 0 0", {"--one-distance", "7000"}, "7000\n"},
      {"4 9 100 -3 2", {"--one-distance", "100", "--crlf"}, "100\n"},
  };
  for (const GeneratedCase& row : cases) {
    SCOPED_TRACE(row.input);
    dir_.write("in.txt", row.input);
    RunOptions generate;
    generate.args = {"in.txt", "ans.txt", "out.txt"};
    generate.args.insert(generate.args.end(), row.shape.begin(), row.shape.end());
    generate.working_directory = dir_.path();
    const RunResult generated = run_process(CELLGEN_PATH, generate);
    ASSERT_EQ(generated.exit_code, 0) << generated.standard_error;
    EXPECT_EQ(generated.standard_error, "");
    std::string answer;
    ASSERT_TRUE(read_file(dir_.file("ans.txt"), answer));
    if (!row.count.empty()) {
      EXPECT_EQ(answer, row.count);
    }
    RunOptions options;
    options.args = {"in.txt", "out.txt", "ans.txt", "res.txt"};
    options.working_directory = dir_.path();
    EXPECT_EQ(run_process(CELLCHECK_PATH, options).exit_code, 0);
    EXPECT_EQ(dir_.read("res.txt"), result_file(0, ""));
  }
}

TEST_F(CellgenTest, GeneratorWarnsWhereTheCheckersMeasureWraps) {
  dir_.write("in.txt", "32767 32767 32767 32767 32767");
  RunOptions generate;
  generate.args = {"in.txt", "ans.txt", "out.txt"};
  generate.working_directory = dir_.path();
  const RunResult generated = run_process(CELLGEN_PATH, generate);
  EXPECT_EQ(generated.exit_code, 0);
  EXPECT_NE(generated.standard_error.find("wraps"), std::string::npos) << generated.standard_error;
}

}  // namespace
}  // namespace checker_test
