// The explain tool as a process: the checker's own verdict and comment, then the facts behind
// them, on every shipped example and on the checker's table of whole checks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "testing/cells/check_cases.h"
#include "testing/cells/shipped_examples.h"
#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

class ExplainTest : public testing::Test {
 protected:
  RunResult explain(std::vector<std::string> args) {
    RunOptions options;
    options.args = std::move(args);
    options.working_directory = dir_.path();
    return run_process(CELLCHECK_EXPLAIN_PATH, options);
  }

  TempDir dir_;
};

// The checker without a result file and without a terminal reports on standard error as
// "NAME COMMENT \n": the explain tool's first two lines must say the same, and its exit code be the
// same.
void expect_same_verdict(const RunResult& checker, const RunResult& explained) {
  EXPECT_EQ(explained.exit_code, checker.exit_code);
  const std::size_t comment_at = explained.standard_output.find("\ncomment: ");
  ASSERT_NE(comment_at, std::string::npos) << explained.standard_output;
  const std::string name = explained.standard_output.substr(9, comment_at - 9);
  const std::size_t comment_end = explained.standard_output.find('\n', comment_at + 1);
  const std::string comment =
      explained.standard_output.substr(comment_at + 10, comment_end - comment_at - 10);
  EXPECT_EQ(explained.standard_output.substr(0, 9), "verdict: ");
  EXPECT_EQ(checker.standard_error, name + " " + comment + " \n");
}

// Lines an explanation must hold, in order.
void expect_facts(const RunResult& explained, const std::vector<std::string>& facts) {
  std::size_t from = 0;
  for (const std::string& fact : facts) {
    const std::size_t at = explained.standard_output.find(fact + "\n", from);
    EXPECT_NE(at, std::string::npos) << "missing: " << fact << "\n" << explained.standard_output;
    if (at != std::string::npos) from = at + fact.size();
  }
}

struct Facts {
  const char* name;  // an example's folder, or a row of the whole checks' table
  std::vector<std::string> facts;
};

// Every shipped example: the verdict, comment and exit code of the examples' table, the
// checker's own, and the facts behind them.
TEST_F(ExplainTest, FactsOfEveryExample) {
  const std::vector<Facts> cases = {
      {"accepted", {"pairs: 11, all accepted"}},
      {"wrong-order",
       {"pair: 2", "at: line 2, column 1, byte 4", "cell: 4 3", "distance: 0",
        "previous distance: 1", "radius squared: 9"}},
      {"beyond-radius",
       {"pair: 11", "at: line 11, column 1, byte 40", "cell: 0 0", "distance: 10",
        "previous distance: 9", "radius squared: 9"}},
      {"repeated-cell",
       {"pair: 5", "at: line 5, column 1, byte 16", "cell: 6 3", "distance: 1",
        "first listed: pair 4 at line 4, column 1, byte 12"}},
      {"too-few", {"pairs read: 10", "pairs expected: 11"}},
      {"trailing-data",
       {"trailing data at: line 12, column 1, byte 44", "trailing bytes: \"0 0^J\""}},
      {"malformed-token", {"token: \"three\"", "at: line 4, column 3, byte 14", "pair: 4, its y"}},
  };
  const std::vector<ShippedExample> examples = shipped_examples();
  EXPECT_EQ(examples.size(), cases.size()) << "every example has its facts here";
  for (const ShippedExample& example : examples) {
    SCOPED_TRACE(example.folder);
    const auto row = std::find_if(cases.begin(), cases.end(),
                                  [&](const Facts& c) { return c.name == example.folder; });
    ASSERT_NE(row, cases.end()) << "no facts for the example";
    const std::vector<std::string> files = {example.file("input.txt"), example.file("output.txt"),
                                            example.file("answer.txt")};
    const RunResult explained = explain(files);
    RunOptions options;
    options.args = files;
    expect_same_verdict(run_process(CELLCHECK_PATH, options), explained);
    EXPECT_EQ(explained.exit_code, example.exit_code);
    std::vector<std::string> facts = {"verdict: " + example.verdict, "comment: " + example.comment};
    facts.insert(facts.end(), row->facts.begin(), row->facts.end());
    expect_facts(explained, facts);
  }
}

// The same facts on short lists of three pairs, rows of the whole checks' table.
TEST_F(ExplainTest, FactsOfThreePairLists) {
  const std::vector<Facts> cases = {
      {"accepted", {"verdict: ok", "comment: ", "pairs: 3, all accepted"}},
      {"order",
       {"comment: Нарушен порядок", "pair: 2", "at: line 2, column 1, byte 4", "cell: 4 3",
        "distance: 0", "previous distance: 1", "radius squared: 9"}},
      {"radius",
       {"comment: Расстояние больше $    3$", "pair: 3", "at: line 3, column 1, byte 8",
        "cell: 0 0", "distance: 10", "previous distance: 1", "radius squared: 9"}},
      {"repeat",
       {"comment:  Точки повторились", "pair: 3", "at: line 3, column 1, byte 8", "cell: 6 3",
        "distance: 1", "first listed: pair 2 at line 2, column 1, byte 4"}},
      {"too few", {"comment: Слишком мало точек", "pairs read: 2", "pairs expected: 3"}},
      {"too many",
       {"comment: лишние точки в файлах", "trailing data at: line 4, column 1, byte 12",
        "trailing bytes: \"4 6^J\""}},
      {"malformed token, a pair a line",
       {"verdict: PE Неверный формат вывода", "token: \"three\"", "at: line 2, column 3, byte 6",
        "pair: 2, its y"}},
  };
  const std::vector<CheckCase> rows = whole_check_cases();
  for (const Facts& facts : cases) {
    SCOPED_TRACE(facts.name);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const CheckCase& r) {
      return std::string(r.what) == facts.name;
    });
    ASSERT_NE(row, rows.end()) << "no such row in the whole checks' table";
    dir_.write("in.txt", row->input);
    dir_.write("out.txt", row->output);
    dir_.write("ans.txt", row->answer);
    expect_facts(explain({"in.txt", "out.txt", "ans.txt"}), facts.facts);
  }
}

TEST_F(ExplainTest, SameVerdictAsTheCheckerOnEveryWholeCheck) {
  for (const CheckCase& row : whole_check_cases()) {
    SCOPED_TRACE(row.what);
    dir_.write("in.txt", row.input);
    dir_.write("out.txt", row.output);
    dir_.write("ans.txt", row.answer);
    RunOptions options;
    options.args = {"in.txt", "out.txt", "ans.txt"};
    options.working_directory = dir_.path();
    expect_same_verdict(run_process(CELLCHECK_PATH, options),
                        explain({"in.txt", "out.txt", "ans.txt"}));
  }
}

// Under --validator and --grid-corners the check is the problem-package validator's: on its own
// rows (those of the flag grid_corners or none, with comments in code page 866's reach) the
// verdict and comment are the validator's, and an off-grid pair has the facts of a pair's fault.
TEST_F(ExplainTest, UnderTheValidatorsRulesOnItsOwnRows) {
  for (const PackageCheckCase& row : package_check_cases()) {
    const bool corners = row.flags == std::vector<std::string>{"grid_corners"};
    if ((!row.flags.empty() && !corners) || row.comment_as_written) continue;
    SCOPED_TRACE(row.check.what);
    dir_.write("in.txt", row.check.input);
    dir_.write("out.txt", row.check.output);
    dir_.write("ans.txt", row.check.answer);
    std::vector<std::string> args = {"in.txt", "out.txt", "ans.txt", "--validator"};
    if (corners) args.emplace_back("--grid-corners");
    const RunResult explained = explain(args);
    EXPECT_EQ(explained.exit_code, row.check.code);
    expect_facts(explained, {"comment: " + row.check.comment});
  }
  dir_.write("in.txt", "2 3 3 5 4\n");
  dir_.write("out.txt", "5 4\n6 3\n2 3\n");
  dir_.write("ans.txt", "4 3\n6 3\n2 3\n");
  const RunResult explained =
      explain({"in.txt", "out.txt", "ans.txt", "--validator", "--grid-corners", "--svg=p.svg"});
  expect_facts(explained, {"comment: Точка не в узле сетки", "pair: 1",
                           "at: line 1, column 1, byte 0", "cell: 5 4", "distance: 0"});
  EXPECT_NE(dir_.read("p.svg").find("offending (pair 1)"), std::string::npos);
  // The checker's own reading of that answer: its first integer, 4, is the count.
  expect_facts(explain({"in.txt", "out.txt", "ans.txt"}), {"comment: Слишком мало точек"});
}

TEST_F(ExplainTest, AroundShowsTheNeighbouringPairsOrBytes) {
  const std::string grid = "1 1 10 0 0";
  dir_.write("in.txt", grid);
  dir_.write("ans.txt", "6");
  dir_.write("out.txt", "0 0\n1 0\n0 1\n0 0\n2 0\n3 0\n");  // the fourth pair goes back to 0
  const RunResult run = explain({"in.txt", "out.txt", "ans.txt", "--around", "2"});
  EXPECT_NE(run.standard_output.find("around:\n"
                                     "     2  line 2, column 1, byte 4  1 0  distance 1\n"
                                     "     3  line 3, column 1, byte 8  0 1  distance 1\n"
                                     "  => 4  line 4, column 1, byte 12  0 0  distance 0\n"
                                     "     5  line 5, column 1, byte 16  2 0  distance 4\n"
                                     "     6  line 6, column 1, byte 20  3 0  distance 9\n"),
            std::string::npos)
      << run.standard_output;
  dir_.write("out.txt", "0 0 1 \x1b[2J 0 1");
  const RunResult form = explain({"in.txt", "out.txt", "ans.txt", "--around", "5"});
  EXPECT_NE(form.standard_output.find("token: \"^[[2J\"\n"), std::string::npos)
      << form.standard_output;
  EXPECT_NE(form.standard_output.find("bytes around, from byte 5: \" ^[[2J 0 1\"\n"),
            std::string::npos)
      << form.standard_output;
}

TEST_F(ExplainTest, JuryFileFaultsNameTheFileAndPosition) {
  dir_.write("in.txt", "2 3 3\n5 x");
  dir_.write("ans.txt", "3");
  dir_.write("out.txt", "");
  const RunResult input = explain({"in.txt", "out.txt", "ans.txt"});
  EXPECT_EQ(input.exit_code, 4);
  EXPECT_NE(input.standard_output.find("file: input in.txt\nat: line 2, column 4, byte 9\n"),
            std::string::npos)
      << input.standard_output;
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("ans.txt", "\n three");
  const RunResult answer = explain({"in.txt", "out.txt", "ans.txt"});
  EXPECT_NE(answer.standard_output.find("file: answer ans.txt\nat: line 2, column 7, byte 7\n"),
            std::string::npos)
      << answer.standard_output;
}

// The command line: getopt_long's, with --help and --version on standard output and exit 0, and
// each fault one line on standard error with the checker's usage-error code.
TEST_F(ExplainTest, CommandLine) {
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("out.txt", "6 3\n4 3\n2 3\n");
  dir_.write("ans.txt", "3");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string output_starts;  // what standard output begins with
    std::string error;          // standard error, whole
  };
  const std::string usage = " (cellcheck-explain --help shows the usage)\n";
  const std::vector<Case> cases = {
      {{"--help"}, 0, "usage: cellcheck-explain INPUT OUTPUT ANSWER [options]\n", ""},
      {{"in.txt", "--help", "--bogus"}, 0, "usage: cellcheck-explain INPUT OUTPUT ANSWER", ""},
      {{"--version"}, 0, "cellcheck-explain " CELLCHECK_VERSION "\nkernels: ", ""},
      {{"in.txt", "out.txt", "ans.txt", "--svg=p.svg", "--around=1"},
       2,
       "verdict: WA Неверный ответ\n",
       ""},
      {{"--svg", "p.svg", "in.txt", "--around", "1", "out.txt", "ans.txt"},
       2,
       "verdict: WA Неверный ответ\n",
       ""},
      {{"in.txt", "out.txt", "ans.txt", "--svg"},
       4,
       "",
       "cellcheck-explain: --svg needs a value" + usage},
      {{"in.txt", "out.txt", "ans.txt", "--around=x"},
       4,
       "",
       "cellcheck-explain: --around takes a number from 0 to 1000, not \"x\"" + usage},
      {{"in.txt", "out.txt", "--", "--svg"},
       4,
       "verdict: Облом\n",  // "--svg" is the answer file's name after "--": missing, a failure
       ""},
      {{"in.txt", "out.txt"},
       4,
       "",
       "cellcheck-explain: three files are needed, INPUT OUTPUT ANSWER, not 2" + usage},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.args));
    const RunResult run = explain(row.args);
    EXPECT_EQ(run.exit_code, row.exit_code);
    EXPECT_EQ(run.standard_output.substr(0, row.output_starts.size()), row.output_starts)
        << run.standard_output;
    EXPECT_EQ(run.standard_error, row.error);
  }
  // The version is the project's, as the generator gives it, then the kernel table a run uses.
  EXPECT_TRUE(std::regex_match(
      explain({"--version"}).standard_output,
      std::regex("cellcheck-explain [0-9]+\\.[0-9]+\\.[0-9]+\nkernels: (scalar|avx2|avx512)\n")));
  // The picture named either way is written.
  EXPECT_NE(dir_.read("p.svg").find("<svg"), std::string::npos);
}

// --version names the kernel table a run uses: CELLCHECK_KERNELS rules the wider tables out, never
// in, and a value not known leaves the widest this processor runs.
TEST_F(ExplainTest, TheKernelSwitchRulesTablesOutNeverIn) {
  const auto table_under = [&](const std::string& value) {
    RunOptions options = {};
    options.args = {"--version"};
    options.environment.push_back("CELLCHECK_KERNELS=" + value);
    const std::string shown = run_process(CELLCHECK_EXPLAIN_PATH, options).standard_output;
    return shown.substr(shown.find("kernels: "));
  };
  const std::string widest = table_under("");
  const std::string order[] = {"kernels: scalar\n", "kernels: avx2\n", "kernels: avx512\n"};
  const auto rank = [&](const std::string& table) {
    return std::find(std::begin(order), std::end(order), table) - std::begin(order);
  };
  ASSERT_LT(rank(widest), 3) << widest;
  EXPECT_EQ(table_under("scalar"), order[0]);
  for (const std::string value : {"avx2", "avx512"}) {
    const std::string named = "kernels: " + value + "\n";
    EXPECT_EQ(table_under(value), rank(named) <= rank(widest) ? named : widest) << value;
  }
  for (const std::string value : {"AVX2", "sse", "avx2 ", "scalar,avx2"}) {
    EXPECT_EQ(table_under(value), widest) << value;
  }
}

// The picture costs the cells it draws plus the pairs read: a fault after a pair 10000 cells out,
// with 314 million cells of the circle below its distance, takes what a short output takes.
TEST_F(ExplainTest, ThePictureCostsItsCellsNotTheCircle) {
  dir_.write("in.txt", "1 1 32767 0 0");
  dir_.write("ans.txt", "3");
  dir_.write("out.txt", "0 0\n10000 0\n0 0\n");
  RunOptions options;
  options.args = {"in.txt", "out.txt", "ans.txt", "--svg=p.svg"};
  options.working_directory = dir_.path();
  options.timeout_seconds = 600;  // no timing is asserted: it must only finish
  const RunResult run = run_process(CELLCHECK_EXPLAIN_PATH, options);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_FALSE(run.timed_out);
  EXPECT_NE(run.standard_output.find("pair: 3\nat: line 3, column 1, byte 12\ncell: 0 0\n"
                                     "distance: 0\nprevious distance: 100000000\n"),
            std::string::npos)
      << run.standard_output;
  const std::string svg = dir_.read("p.svg");
  EXPECT_NE(svg.find("21 by 21 cells around the offending cell"), std::string::npos);
  // Every cell of the window below the last distance is missing but the one listed.
  std::size_t missing = 0;
  for (std::size_t at = svg.find("#1e88e5"); at != std::string::npos;
       at = svg.find("#1e88e5", at + 1)) {
    ++missing;
  }
  EXPECT_EQ(missing, 21u * 21u - 1u + 1u);  // the cells, and the legend's swatch
}

// An output that cannot be read twice is read once: a pipe and a FIFO give the same verdict, exit
// code and facts as the file.
TEST_F(ExplainTest, AnOutputReadOnceGivesTheFacts) {
  if (!testing_own_programs()) GTEST_SKIP() << "pipes and FIFOs of this system";
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("ans.txt", "3");
  const std::string output = "4 3\n6 3\n6 3\n";
  const std::string facts = "pair: 3\nat: line 3, column 1, byte 8\ncell: 6 3\n";
  const std::string twin = "first listed: pair 2 at line 2, column 1, byte 4\n";
  RunOptions options;
  options.working_directory = dir_.path();
  // Standard input, a pipe, named as the output.
  options.args = {"in.txt", "/dev/stdin", "ans.txt", "--svg=p.svg"};
  options.standard_input_bytes = output;
  const RunResult piped = run_process(CELLCHECK_EXPLAIN_PATH, options);
  EXPECT_EQ(piped.exit_code, 2);
  EXPECT_NE(piped.standard_output.find(facts), std::string::npos) << piped.standard_output;
  EXPECT_NE(piped.standard_output.find(twin), std::string::npos) << piped.standard_output;
  // A FIFO whose writer writes the output once and goes: a second open would wait for ever.
  const std::string fifo = dir_.file("out.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const char* program : {CELLCHECK_PATH, CELLCHECK_EXPLAIN_PATH}) {
    SCOPED_TRACE(program);
    std::thread writer([&] {
      std::ofstream to(fifo, std::ios::binary);
      to << output;
    });
    RunOptions fifo_options;
    fifo_options.working_directory = dir_.path();
    fifo_options.args = {"in.txt", "out.fifo", "ans.txt"};
    fifo_options.timeout_seconds = 20;
    const RunResult run = run_process(program, fifo_options);
    writer.join();
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 2);
    if (std::string(program) == CELLCHECK_EXPLAIN_PATH) {
      EXPECT_NE(run.standard_output.find(facts), std::string::npos) << run.standard_output;
    }
  }
}

// A write to standard output that fails is told on standard error and ends in 4, whatever the
// verdict: a full disk (/dev/full) or a pipe nobody reads; the picture is still drawn.
TEST_F(ExplainTest, AFailedWriteToStandardOutputIsTold) {
  if (!testing_own_programs()) GTEST_SKIP() << "/dev/full and the shell of this system";
  dir_.write("in.txt", "2 3 3 5 4");
  dir_.write("out.txt", "6 3\n4 3\n2 3\n");
  dir_.write("ans.txt", "3");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool full;  // standard output /dev/full; else a pipe nobody reads
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"the explanation, a full disk",
       {"in.txt", "out.txt", "ans.txt"},
       true,
       "No space left on device"},
      {"the explanation, a closed pipe", {"in.txt", "out.txt", "ans.txt"}, false, "Broken pipe"},
      {"with a picture",
       {"in.txt", "out.txt", "ans.txt", "--svg=p.svg"},
       true,
       "No space left on device"},
      {"the usage", {"--help"}, true, "No space left on device"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    std::remove(dir_.file("p.svg").c_str());
    RunOptions options;
    options.working_directory = dir_.path();
    std::string program = CELLCHECK_EXPLAIN_PATH;
    options.args = row.args;
    if (row.full) {
      program = "/bin/sh";
      options.args = {"-c", "exec \"$0\" \"$@\" > /dev/full", CELLCHECK_EXPLAIN_PATH};
      options.args.insert(options.args.end(), row.args.begin(), row.args.end());
    } else {
      options.standard_output_broken = true;
    }
    const RunResult run = run_process(program, options);
    EXPECT_EQ(run.exit_code, 4);
    EXPECT_EQ(
        run.standard_error,
        std::string("cellcheck-explain: cannot write to standard output: ") + row.reason + "\n");
    if (row.args.back() == "--svg=p.svg") {
      EXPECT_NE(dir_.read("p.svg").find("<svg"), std::string::npos);
    }
  }
}

// With every option, on every whole check, the exit code is still the checker's.
TEST_F(ExplainTest, SameExitCodeWithEveryOption) {
  for (const CheckCase& row : whole_check_cases()) {
    SCOPED_TRACE(row.what);
    dir_.write("in.txt", row.input);
    dir_.write("out.txt", row.output);
    dir_.write("ans.txt", row.answer);
    RunOptions options;
    options.args = {"in.txt", "out.txt", "ans.txt"};
    options.working_directory = dir_.path();
    const RunResult checker = run_process(CELLCHECK_PATH, options);
    const RunResult explained =
        explain({"--around=3", "in.txt", "out.txt", "ans.txt", "--svg", "p.svg"});
    EXPECT_EQ(explained.exit_code, checker.exit_code);
    EXPECT_EQ(explained.standard_output.rfind("verdict: ", 0), 0u);
  }
}

}  // namespace
}  // namespace checker_test
