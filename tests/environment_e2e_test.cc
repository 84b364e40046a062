// Every program against the surroundings it may be started in: a background job on a terminal
// that stops writers, a file size limit, standard streams closed or leading nowhere, a
// non-blocking standard input, too little memory, no descriptors left. One row per environment,
// each run against every program it applies to; every run ends in the program's own exit code and
// report, never in a signal, and no file ends up holding what does not belong in it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

// The programs: the report driver (the framework alone, reporting the verdict its input file
// names with the comment "x"), the checker, the problem-package validator, the explain tool and
// the generator.
enum class Program {
  ReportDriver,
  Checker,
  Validator,
  Explain,
  Generator,
  SumChecker,    // the example checker of another problem, in the checker's own protocol
  SumValidator,  // the same as a problem-package validator
};

const char* path_of(Program program) {
  switch (program) {
    case Program::ReportDriver:
      return REPORT_DRIVER_PATH;
    case Program::Checker:
      return CELLCHECK_PATH;
    case Program::Validator:
      return CELLCHECK_VALIDATOR_PATH;
    case Program::Explain:
      return CELLCHECK_EXPLAIN_PATH;
    case Program::SumChecker:
      return SUM_CHECKER_PATH;
    case Program::SumValidator:
      return SUM_VALIDATOR_PATH;
    case Program::Generator:
      break;
  }
  return CELLGEN_PATH;
}

std::string name_of(Program program) {
  const std::string path = path_of(program);
  return path.substr(path.rfind('/') + 1);
}

// Whether the programs under test are a release build's, whose stack the small-stack row holds.
constexpr bool kReleasePrograms = CELLCHECK_RELEASE_PROGRAMS != 0;

// The folder every run starts in: the problem's files, and the names the runs write.
constexpr char kGrid[] = "2 3 3 5 4\n";
constexpr char kAccepted[] = "4 3\n6 3\n2 3\n";
constexpr char kWrongOrder[] = "6 3\n4 3\n2 3\n";
constexpr char kAnswer[] = "3\n";
// A grid where the checker's 32-bit measure wraps: the generator warns on standard error.
constexpr char kWrapping[] = "30000 30000 32767 32767 32767";
constexpr char kWrappingOutput[] =
    "30000 30000\n0 30000\n30000 0\n0 0\n30000 60000\n60000 30000\n0 60000\n60000 0\n"
    "-30000 30000\n30000 -30000\n";
constexpr char kWrappingWarning[] =
    "cellgen: warning: for 6 cells the checker's 32-bit measure wraps and differs from the true "
    "distance; the checker may reject this output\n";
const std::vector<const char*> kWritten = {"res.txt", "feedback/judgemessage.txt", "gen-out.txt",
                                           "gen-ans.txt", "picture.svg"};

void seed(const TempDir& dir) {
  dir.write("in.txt", kGrid);
  dir.write("ok.txt", kAccepted);
  dir.write("out.txt", kAccepted);
  dir.write("wa.txt", kWrongOrder);
  dir.write("ans.txt", kAnswer);
  dir.write("wrap.txt", kWrapping);
  dir.write("radius-100.txt", "1 1 100 0 0");    // about 300 kB of output
  dir.write("radius-2500.txt", "1 1 2500 0 0");  // about 195 MB of output
  // The report driver's input: the verdict to report, and no integers to read first.
  for (const char* code : {"0", "2", "4"}) {
    dir.write(std::string("code-") + code + ".txt", std::string(code) + " 0");
  }
  dir.write("empty.txt", "");
  dir.write("sum.txt", "17");  // the sum of in.txt, for the example checker
  ::mkdir(dir.file("feedback").c_str(), 0755);
}

// What a run must give. Unset fields are not looked at; "$DIR" in a text stands for the folder.
struct Outcome {
  int exit_code = 0;
  std::optional<std::string> standard_error;
  std::optional<std::string> standard_output_holds;
  std::optional<std::string> terminal;
  // Files of the folder after the run, exactly; "<none>" for one that must not exist.
  std::vector<std::pair<std::string, std::string>> files;
  const char* name = "ran";  // what the outcome is, where a sweep tells where each held
};

// A limit walked up from where the program cannot even be loaded to where it runs: at every step
// the run ends in an exit code the program chose (see ProgramRun::sweep).
enum class Sweep { None, AddressSpace, DataSegment };

struct ProgramRun {
  Program program;
  std::vector<std::string> args;
  std::optional<std::string> standard_input;  // piped in; /dev/null when unset
  Outcome expected;
  // Other outcomes as good as the expected one (in a sweep: the program's reports of a
  // shortage).
  std::vector<Outcome> or_else = {};
  std::function<void(RunOptions&)> also = nullptr;  // this run's own part of the environment
  Sweep sweep = Sweep::None;
};

struct EnvironmentRow {
  const char* name;
  // A condition Wine cannot give a Windows program: resource limits, signals, job control, the
  // standard descriptors Wine itself starts with, a standard input open only for writing.
  bool linux_only;
  bool no_sanitizers;  // the sanitizers' runtime needs far more memory and descriptors
  std::function<void(RunOptions&)> environment;
  std::vector<ProgramRun> runs;
  std::function<void(const TempDir&)> prepare = nullptr;  // files beyond the seeded ones
  bool release_only = false;  // a bound the release build's programs meet (kReleasePrograms)
};

std::string with_folder(std::string text, const TempDir& dir) {
  for (std::size_t at; (at = text.find("$DIR")) != std::string::npos;) {
    text.replace(at, 4, dir.path());
  }
  return text;
}

// What differs between `outcome` and the run; empty when nothing does.
std::string mismatch(const Outcome& outcome, const RunResult& run, const TempDir& dir) {
  std::ostringstream out;
  // A whole generated output would bury the difference: its first few hundred bytes tell it.
  const auto shown = [](const std::string& bytes) {
    constexpr std::size_t kShown = 300;
    return bytes.size() <= kShown ? testing::PrintToString(bytes)
                                  : testing::PrintToString(bytes.substr(0, kShown)) + "...";
  };
  const auto differs = [&](const char* what, const std::string& got, const std::string& want) {
    out << what << ": " << shown(got) << ", expected " << shown(want) << "\n";
  };
  if (run.exit_code != outcome.exit_code) {
    out << "exit code " << run.exit_code << (run.signal != 0 ? " (ended by a signal)" : "")
        << ", expected " << outcome.exit_code << "\n";
  }
  if (outcome.standard_error && run.standard_error != with_folder(*outcome.standard_error, dir)) {
    differs("standard error", run.standard_error, with_folder(*outcome.standard_error, dir));
  }
  if (outcome.standard_output_holds &&
      run.standard_output.find(*outcome.standard_output_holds) == std::string::npos) {
    differs("standard output", run.standard_output, "... " + *outcome.standard_output_holds);
  }
  if (outcome.terminal && run.terminal != *outcome.terminal) {
    differs("terminal", run.terminal, *outcome.terminal);
  }
  for (const auto& [name, bytes] : outcome.files) {
    if (dir.read(name) != with_folder(bytes, dir)) {
      differs(name.c_str(), dir.read(name), with_folder(bytes, dir));
    }
  }
  return out.str();
}

std::string mismatch_of_any(const ProgramRun& row, const RunResult& run, const TempDir& dir) {
  std::string why = mismatch(row.expected, run, dir);
  for (const Outcome& other : row.or_else) {
    if (why.empty()) break;
    const std::string other_why = mismatch(other, run, dir);
    if (other_why.empty()) {
      why.clear();
    } else {
      why.append("or\n").append(other_why);
    }
  }
  return why;
}

RunResult run_once(const EnvironmentRow& row, const ProgramRun& run, const TempDir& dir,
                   const std::function<void(RunOptions&)>& limit = nullptr) {
  for (const char* name : kWritten) std::remove(dir.file(name).c_str());
  RunOptions options;
  for (const std::string& arg : run.args) options.args.push_back(with_folder(arg, dir));
  options.working_directory = dir.path();
  options.standard_input_bytes = run.standard_input;
  options.environment.push_back("REPORT_COMMENT=x");
  if (row.environment) row.environment(options);
  if (run.also) run.also(options);
  if (limit) limit(options);
  return run_process(path_of(run.program), options);
}

// Walks the limit up from 1 MB of address space (or 64 kB of data segment) until the program
// runs three times in a row. Below the first exit, the system may end the process while it maps
// the program (by SIGSEGV, before any of the program runs); from the first exit on, every run
// ends in an exit code: the loader's 127, or one of the outcomes the run allows. Prints where
// each held.
void sweep(const EnvironmentRow& row, const ProgramRun& run, const TempDir& dir) {
  const bool address_space = run.sweep == Sweep::AddressSpace;
  const long step = address_space ? 32L << 10 : 16L << 10;
  const Outcome loader{127, std::nullopt, std::nullopt, std::nullopt, {}};
  std::vector<std::pair<long, std::string>> seen;  // the limit and what held there
  bool exited = false;
  int in_a_row = 0;
  for (long limit = address_space ? 1L << 20 : 64L << 10; in_a_row < 3; limit += step) {
    ASSERT_LT(limit, 256L << 20) << "still no run that gets through";
    const RunResult result = run_once(row, run, dir, [&](RunOptions& options) {
      (address_space ? options.address_space_limit : options.data_limit) = limit;
    });
    std::string held;
    if (result.exit_code == -1 && !exited) {
      held = "the system could not map the program";
    } else if (mismatch(loader, result, dir).empty()) {
      // No program here exits with 127: the dynamic loader's own code, whatever it says.
      held = "the loader failed";
    } else if (mismatch(run.expected, result, dir).empty()) {
      held = run.expected.name;
    } else {
      for (const Outcome& other : run.or_else) {
        if (held.empty() && mismatch(other, result, dir).empty()) held = other.name;
      }
    }
    exited = exited || result.exit_code != -1;
    in_a_row = held == run.expected.name ? in_a_row + 1 : 0;
    if (held.empty()) {
      ADD_FAILURE() << "at a limit of " << limit / 1024 << " kB:\n"
                    << mismatch_of_any(run, result, dir)
                    << "standard error: " << testing::PrintToString(result.standard_error);
      return;
    }
    if (seen.empty() || seen.back().second != held) seen.emplace_back(limit, held);
  }
  std::printf("%s, %s limit:", name_of(run.program).c_str(),
              address_space ? "address space" : "data segment");
  for (const auto& [from, held] : seen) std::printf(" from %ld kB %s;", from / 1024, held.c_str());
  std::printf("\n");
  EXPECT_EQ(seen.back().second, run.expected.name);
}

// A row shows by its name where a test prints its parameter.
// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const EnvironmentRow& row, std::ostream* out) { *out << row.name; }

class EnvironmentTest : public testing::TestWithParam<EnvironmentRow> {};

TEST_P(EnvironmentTest, EveryProgramEndsInItsOwnReport) {
  const EnvironmentRow& row = GetParam();
  if (row.linux_only && !testing_own_programs()) {
    GTEST_SKIP() << "a condition of Linux's: Wine cannot give it to a Windows program (resource "
                    "limits, signals, job control, the standard descriptors Wine starts with)";
  }
  if (row.no_sanitizers && under_sanitizers()) {
    GTEST_SKIP() << "the sanitizers reserve far more address space, and hold descriptors of "
                    "their own, than these limits allow";
  }
  if (row.release_only && !kReleasePrograms) {
    GTEST_SKIP() << "a bound of the release build's programs (cmake --preset release with "
                    "-DCELLCHECK_TESTS=ON runs it)";
  }
  TempDir dir;
  seed(dir);
  if (row.prepare) row.prepare(dir);
  for (const ProgramRun& run : row.runs) {
    SCOPED_TRACE(name_of(run.program) + " " + testing::PrintToString(run.args));
    if (run.sweep != Sweep::None) {
      sweep(row, run, dir);
      continue;
    }
    EXPECT_EQ(mismatch_of_any(run, run_once(row, run, dir), dir), "");
  }
}

// The outcomes a run may have.
Outcome exits(int code) { return Outcome{code, std::nullopt, std::nullopt, std::nullopt, {}}; }
Outcome with_error(Outcome outcome, std::string standard_error) {
  outcome.standard_error = std::move(standard_error);
  return outcome;
}
Outcome with_output(Outcome outcome, std::string holds) {
  outcome.standard_output_holds = std::move(holds);
  return outcome;
}
Outcome with_terminal(Outcome outcome, std::string terminal) {
  outcome.terminal = std::move(terminal);
  return outcome;
}
Outcome with_file(Outcome outcome, std::string name, std::string bytes) {
  outcome.files.emplace_back(std::move(name), std::move(bytes));
  return outcome;
}
Outcome named(Outcome outcome, const char* name) {
  outcome.name = name;
  return outcome;
}

const std::vector<std::string> kCheckAccepted = {"in.txt", "ok.txt", "ans.txt", "res.txt"};
const std::vector<std::string> kCheckWrongOrder = {"in.txt", "wa.txt", "ans.txt"};
const std::vector<std::string> kValidate = {"in.txt", "ans.txt", "feedback"};
const std::vector<std::string> kGenerateWrapping = {"wrap.txt", "gen-out.txt", "gen-ans.txt"};

const std::string kShortage = "Недостаточно памяти";
const std::string kJudgeError =
    judge_message(4, "Невозможно создать файл результатов (feedback/judgemessage.txt)");

Outcome checker_accepted() { return with_file(exits(0), "res.txt", result_file(0, "")); }
Outcome validator_accepted() { return with_file(exits(42), "feedback/judgemessage.txt", "ok\n\n"); }
Outcome wrapping_generated() {
  return with_file(with_file(exits(0), "gen-out.txt", kWrappingOutput), "gen-ans.txt", "10\n");
}
Outcome standard_input_refused(const std::string& reason, bool on_standard_error) {
  Outcome outcome = with_file(exits(1), "feedback/judgemessage.txt", judge_message(4, reason));
  outcome.standard_error = on_standard_error ? judge_message(4, reason) : "";
  return outcome;
}

std::function<void(RunOptions&)> closed(const std::vector<int>& descriptors) {
  return [descriptors](RunOptions& options) { options.closed_descriptors = descriptors; };
}
std::function<void(RunOptions&)> file_size(long limit, bool signal_default) {
  return [=](RunOptions& options) {
    options.file_size_limit = limit;
    options.file_size_signal_default = signal_default;
  };
}
void on_terminal(RunOptions& options) {
  options.with_terminal = true;
  options.output_on_terminal = true;
}

std::vector<EnvironmentRow> rows() {
  std::vector<EnvironmentRow> table;

  // A job started with `&` from a shell after `stty tostop`: a program that writes to the terminal
  // without ignoring SIGTTOU is stopped and never reports.
  table.push_back(
      {"BackgroundJobOnAStoppingTerminal",
       true,
       false,
       [](RunOptions& options) {
         options.with_terminal = true;
         options.background_process_group = true;
       },
       {
           {Program::ReportDriver,
            {"code-2.txt", "empty.txt", "empty.txt"},
            {},
            with_error(with_terminal(exits(2), "\x1b[91mWA Неверный ответ\x1b[39m x \n"), "")},
           {Program::ReportDriver,
            {"code-2.txt", "empty.txt", "empty.txt", "res.txt"},
            {},
            with_file(with_error(with_terminal(exits(0), "\n"), ""), "res.txt",
                      result_file(2, "x"))},
           {Program::ReportDriver,
            {"code-4.txt", "empty.txt", "empty.txt"},
            {},
            with_error(with_terminal(exits(4), "\a\x1b[91mОблом\x1b[39m x \n"), "")},
           {Program::ReportDriver,
            {"code-4.txt", "empty.txt", "empty.txt", "res.txt"},
            {},
            with_file(with_error(with_terminal(exits(4), "\a\n"), ""), "res.txt",
                      result_file(4, "x"))},
           {Program::Checker,
            {"in.txt", "ok.txt", "ans.txt"},
            {},
            with_error(with_terminal(exits(0), "\x1b[92mok\x1b[39m  \n"), "")},
           {Program::Checker,
            kCheckWrongOrder,
            {},
            with_error(
                with_terminal(exits(2), "\x1b[91mWA Неверный ответ\x1b[39m Нарушен порядок \n"),
                "")},
           {Program::Validator, kValidate, kAccepted,
            with_error(with_terminal(validator_accepted(), ""), "")},
           {Program::Explain,
            {"in.txt", "ok.txt", "ans.txt"},
            {},
            with_terminal(exits(0), "verdict: ok\ncomment: \npairs: 3, all accepted\n"),
            {},
            on_terminal},
           {Program::Generator,
            kGenerateWrapping,
            {},
            with_terminal(wrapping_generated(), kWrappingWarning),
            {},
            on_terminal},
       }});

  // A file size limit: a write past it fails (EFBIG), or, with SIGXFSZ left at its default action
  // by whoever started the program, kills the writer unless it ignores the signal.
  table.push_back(
      {"FileSizeLimit",
       true,
       false,
       nullptr,
       {
           // The result file of verdict 0 is 78 bytes: a limit of 50 takes its whole first line,
           // one of 20 only part of it. A testing system must not parse half a verdict.
           {Program::ReportDriver,
            {"code-2.txt", "empty.txt", "empty.txt", "res.txt"},
            {},
            with_file(exits(4), "res.txt", ""),
            {},
            file_size(20, false)},
           {Program::ReportDriver,
            {"code-0.txt", "empty.txt", "empty.txt", "res.txt"},
            {},
            with_file(exits(4), "res.txt", ""),
            {},
            file_size(20, false)},
           {Program::ReportDriver,
            {"code-0.txt", "empty.txt", "empty.txt", "res.txt"},
            {},
            with_file(exits(4), "res.txt", ""),
            {},
            file_size(50, false)},
           {Program::ReportDriver,
            {"code-0.txt", "empty.txt", "empty.txt", "res.txt"},
            {},
            with_file(exits(4), "res.txt", ""),
            {},
            file_size(20, true)},
           {Program::ReportDriver,
            {"code-0.txt", "empty.txt", "empty.txt", "res.txt"},
            {},
            with_file(exits(4), "res.txt", ""),
            {},
            file_size(50, true)},
           {Program::Checker,
            kCheckAccepted,
            {},
            with_file(exits(4), "res.txt", ""),
            {},
            file_size(50, true)},
           // The shortest message, "ok\n\n", is longer than 2 bytes.
           {Program::Validator,
            kValidate,
            "4 3 6 3 4 2",
            with_error(with_file(exits(1), "feedback/judgemessage.txt", ""), kJudgeError),
            {},
            file_size(2, false)},
           {Program::Validator,
            kValidate,
            "4 3 6 3 4 2",
            with_error(with_file(exits(1), "feedback/judgemessage.txt", ""), kJudgeError),
            {},
            file_size(2, true)},
           // The picture does not fit: the verdict's exit code all the same.
           {Program::Explain,
            {"in.txt", "ok.txt", "ans.txt", "--svg", "picture.svg"},
            {},
            exits(0),
            {},
            file_size(100, true)},
           // The generator stops at the first write that fails and leaves no half file.
           {Program::Generator,
            {"radius-2500.txt", "gen-out.txt", "gen-ans.txt"},
            {},
            with_file(with_file(with_error(exits(3),
                                           "cellgen: cannot write gen-out.txt: File too large\n"),
                                "gen-out.txt", "<none>"),
                      "gen-ans.txt", "<none>"),
            {},
            file_size(1 << 20, false)},
           {Program::Generator,
            {"radius-2500.txt", "gen-out.txt", "gen-ans.txt"},
            {},
            with_file(with_file(with_error(exits(3),
                                           "cellgen: cannot write gen-out.txt: File too large\n"),
                                "gen-out.txt", "<none>"),
                      "gen-ans.txt", "<none>"),
            {},
            file_size(1 << 20, true)},
           {Program::Generator,
            {"radius-100.txt", "gen-out.txt", "gen-ans.txt"},
            {},
            with_file(with_file(with_error(exits(3),
                                           "cellgen: cannot write gen-out.txt: File too large\n"),
                                "gen-out.txt", "<none>"),
                      "gen-ans.txt", "<none>"),
            {},
            file_size(100000, true)},
       }});

  // Standard streams closed by whoever started the program: a file it opens must not take their
  // numbers. The report driver's input and output are missing, so that the result file is the
  // first file it opens.
  const std::vector<std::string> driver_missing = {"$DIR/no-in", "$DIR/no-out", "$DIR/no-ans",
                                                   "$DIR/res.txt"};
  const std::vector<std::string> driver_missing_console = {"$DIR/no-in", "$DIR/no-out",
                                                           "$DIR/no-ans"};
  const Outcome driver_no_output =
      with_file(exits(0), "res.txt", result_file(3, "PE Отсутствует файл $DIR/no-out"));
  for (const auto& [name, descriptors] : std::vector<std::pair<const char*, std::vector<int>>>{
           {"StandardErrorClosed", {2}}, {"AllStandardDescriptorsClosed", {0, 1, 2}}}) {
    const bool input_closed = descriptors.size() == 3;
    table.push_back(
        {name,
         true,
         false,
         closed(descriptors),
         {
             {Program::ReportDriver, driver_missing, {}, driver_no_output},
             {Program::ReportDriver, driver_missing_console, {}, exits(3)},
             {Program::Checker, kCheckAccepted, {}, checker_accepted()},
             {Program::Checker, kCheckWrongOrder, {}, exits(2)},
             input_closed
                 ? ProgramRun{Program::Validator,
                              kValidate,
                              {},
                              standard_input_refused("Стандартный ввод закрыт", false)}
                 : ProgramRun{Program::Validator, kValidate, kAccepted, validator_accepted()},
             {Program::Explain, {"in.txt", "wa.txt", "ans.txt"}, {}, exits(2)},
             // The warning went into the output when the output took descriptor 2.
             {Program::Generator,
              {"in.txt", "gen-out.txt", "gen-ans.txt"},
              {},
              with_file(exits(0), "gen-ans.txt", "11\n")},
         },
         nullptr,
         true});
  }
  table.push_back(
      {"StandardOutputClosed",
       true,
       false,
       closed({1}),
       {
           {Program::Checker, kCheckAccepted, {}, checker_accepted()},
           {Program::Validator, kValidate, kAccepted, validator_accepted()},
           {Program::Explain, {"in.txt", "wa.txt", "ans.txt"}, {}, exits(2)},
           {Program::Generator,
            kGenerateWrapping,
            {},
            with_error(wrapping_generated(), kWrappingWarning)},
           // Help that cannot be shown is an output error, as before the null device held the
           // closed descriptor's place.
           {Program::Generator,
            {"--help"},
            {},
            with_error(exits(3),
                       "cellgen: cannot write to standard output: Bad file descriptor\n")},
       }});
  // The output on standard input is the testing system's to provide: none at all, or one that
  // cannot be read, is its fault, a judge error with the reason on standard error, not the
  // contestant's missing output.
  table.push_back({"StandardInputClosed",
                   true,
                   false,
                   closed({0}),
                   {
                       {Program::Validator,
                        kValidate,
                        {},
                        standard_input_refused("Стандартный ввод закрыт", true)},
                       {Program::Checker, kCheckAccepted, {}, checker_accepted()},
                       {Program::Generator,
                        kGenerateWrapping,
                        {},
                        with_error(wrapping_generated(), kWrappingWarning)},
                   }});
  table.push_back({"StandardInputUnusable",
                   false,
                   false,
                   nullptr,
                   {
                       {Program::Validator,
                        kValidate,
                        {},
                        standard_input_refused("Стандартный ввод не читается", true),
                        {},
                        [](RunOptions& options) { options.standard_input_file = "feedback"; }},
                   }});
  table.push_back({"StandardInputOpenOnlyForWriting",
                   true,
                   false,
                   nullptr,
                   {
                       {Program::Validator,
                        kValidate,
                        {},
                        standard_input_refused("Стандартный ввод не читается", true),
                        {},
                        [](RunOptions& options) {
                          options.standard_input_file = "ok.txt";
                          options.standard_input_write_only = true;
                        }},
                   }});

  // A pipe nobody reads: a write to it fails (EPIPE), or kills a writer that does not ignore
  // SIGPIPE.
  table.push_back(
      {"StandardErrorAPipeNobodyReads",
       false,
       false,
       [](RunOptions& options) { options.standard_error_broken = true; },
       {
           {Program::ReportDriver, driver_missing, {}, driver_no_output},
           {Program::ReportDriver, driver_missing_console, {}, exits(3)},
           {Program::Checker, kCheckWrongOrder, {}, exits(2)},
           {Program::Validator, {"in.txt"}, kAccepted, exits(1)},  // its usage, on standard error
           {Program::Explain, {"in.txt", "wa.txt", "ans.txt", "--bogus"}, {}, exits(4)},
           {Program::Generator, kGenerateWrapping, {}, wrapping_generated()},
       }});
  table.push_back(
      {"StandardOutputAPipeNobodyReads",
       false,
       false,
       [](RunOptions& options) { options.standard_output_broken = true; },
       {
           {Program::Explain,
            {"in.txt", "wa.txt", "ans.txt"},
            {},
            with_error(exits(4),
                       "cellcheck-explain: cannot write to standard output: Broken pipe\n"),
            {with_error(exits(4),
                        "cellcheck-explain: cannot write to standard output: Invalid argument\n")}},
           {Program::Generator,
            {"--help"},
            {},
            with_error(exits(3), "cellgen: cannot write to standard output: Broken pipe\n"),
            // Windows' C runtime gives the broken pipe as EINVAL.
            {with_error(exits(3), "cellgen: cannot write to standard output: Invalid argument\n")}},
       }});

  // A testing system may hand its pipe over set not to block: no data yet is no error.
  table.push_back(
      {"NonBlockingStandardInput",
       false,
       false,
       [](RunOptions& options) { options.standard_input_non_blocking = true; },
       {
           {Program::Validator, kValidate, kAccepted, validator_accepted()},
           {Program::Validator, kValidate, kWrongOrder,
            with_file(exits(43), "feedback/judgemessage.txt", judge_message(2, "Нарушен порядок"))},
           // Much more than a pipe holds: the validator finds it empty again and again.
           {Program::Validator,
            {"radius-100.txt", "big-ans.txt", "feedback"},
            {},
            validator_accepted(),
            {},
            [](RunOptions& options) {
              std::string output;
              ASSERT_TRUE(read_file(options.working_directory + "/big-out.txt", output));
              options.standard_input_bytes = output;
            }},
       },
       [](const TempDir& dir) {
         RunOptions generate;
         generate.args = {"radius-100.txt", "big-out.txt", "big-ans.txt"};
         generate.working_directory = dir.path();
         ASSERT_EQ(run_process(CELLGEN_PATH, generate).exit_code, 0);
       }});

  // Too little memory for a program to start, swept from where it cannot be loaded to where it
  // runs: every program ends in its own report of the shortage, never by a signal.
  // Its report: the verdict with its result file or judge message. Its last words: where not even
  // the memory set aside for that report could be had, a line on standard error.
  const char* report = "its report of the shortage";
  const char* last_words = "its last words";
  const Outcome checker_shortage = with_file(exits(4), "res.txt", result_file(4, kShortage));
  const Outcome checker_last_words =
      with_file(with_error(exits(4), "Облом " + kShortage + " \n"), "res.txt", "<none>");
  const Outcome validator_shortage =
      with_file(exits(1), "feedback/judgemessage.txt", judge_message(4, kShortage));
  const Outcome validator_last_words = with_file(with_error(exits(1), "Облом\n" + kShortage + "\n"),
                                                 "feedback/judgemessage.txt", "<none>");
  const std::vector<ProgramRun> starting = {
      {Program::ReportDriver,
       {"code-0.txt", "empty.txt", "empty.txt", "res.txt"},
       {},
       with_file(exits(0), "res.txt", result_file(0, "x")),
       {named(checker_shortage, report), named(checker_last_words, last_words)}},
      {Program::Checker,
       kCheckAccepted,
       {},
       checker_accepted(),
       {named(checker_shortage, report), named(checker_last_words, last_words)}},
      {Program::Validator,
       kValidate,
       kAccepted,
       validator_accepted(),
       {named(validator_shortage, report), named(validator_last_words, last_words)}},
      {Program::Explain,
       {"in.txt", "ok.txt", "ans.txt"},
       {},
       with_output(exits(0), "verdict: ok\n"),
       {named(with_output(exits(4), "comment: " + kShortage + "\n"), report),
        named(with_error(exits(4), "cellcheck-explain: " + kShortage + "\n"), last_words)}},
      // A checker of another problem on the framework inherits the same ends from its one entry.
      {Program::SumChecker,
       {"in.txt", "sum.txt", "sum.txt", "res.txt"},
       {},
       checker_accepted(),
       {named(checker_shortage, report), named(checker_last_words, last_words)}},
      {Program::SumValidator,
       {"in.txt", "sum.txt", "feedback"},
       "17",
       validator_accepted(),
       {named(validator_shortage, report), named(validator_last_words, last_words)}},
      // The generator's report is its last words.
      {Program::Generator,
       {"in.txt", "gen-out.txt", "gen-ans.txt"},
       {},
       with_file(exits(0), "gen-ans.txt", "11\n"),
       {named(with_error(exits(3), "cellgen: out of memory\n"), last_words)}},
  };
  for (const auto& [name, kind] : {std::pair{"AddressSpaceTooSmallToStart", Sweep::AddressSpace},
                                   std::pair{"DataSegmentTooSmallToStart", Sweep::DataSegment}}) {
    EnvironmentRow row{name, true, true, nullptr, starting};
    for (ProgramRun& run : row.runs) run.sweep = kind;
    table.push_back(std::move(row));
  }

  // A group too large for the memory allowed: from limits that barely let the program start to
  // one that holds most of the group, a verdict, with the result file or judge message written.
  // 2 million distinct pairs of measure 0 around (0, 0) on a grid of 1 by 1: the corner square of
  // (65536·a, 65536·b) wraps to 0, and for a and b below 8192 no other corner wraps below it.
  std::string group;
  for (int a = 1, pairs = 0; pairs < 2000000; ++a) {
    for (int b = 1; b <= 1500 && pairs < 2000000; ++b, ++pairs) {
      group += std::to_string(65536 * a) + " " + std::to_string(65536 * b) + "\n";
    }
  }
  EnvironmentRow large_group{
      "AGroupTooLargeForTheMemoryAllowed", true, true, nullptr, {}, [](const TempDir& dir) {
        dir.write("group-in.txt", "1 1 10 0 0\n");
        dir.write("group-ans.txt", "2000000\n");
        RunOptions generate;
        generate.args = {"group-in.txt", "group-out.txt", "group-gen-ans.txt",
                         "--one-distance=2000000"};
        generate.working_directory = dir.path();
        ASSERT_EQ(run_process(CELLGEN_PATH, generate).exit_code, 0);
      }};
  for (const long megabytes : {8L, 16L, 30L}) {
    const auto limit = [megabytes](RunOptions& options) {
      options.address_space_limit = megabytes << 20;
    };
    large_group.runs.push_back({Program::Checker,
                                {"group-in.txt", "group-out.txt", "group-ans.txt", "res.txt"},
                                {},
                                checker_shortage,
                                {},
                                limit});
    large_group.runs.push_back({Program::Checker,
                                {"group-in.txt", "group-out.txt", "group-ans.txt"},
                                {},
                                with_error(exits(4), "Облом " + kShortage + " \n"),
                                {},
                                limit});
  }
  large_group.runs.push_back(
      {Program::Validator,
       {"group-in.txt", "group-ans.txt", "feedback"},
       group,
       with_error(with_file(exits(1), "feedback/judgemessage.txt", judge_message(4, kShortage)),
                  ""),
       {},
       [](RunOptions& options) { options.address_space_limit = 16L << 20; }});
  table.push_back(std::move(large_group));

  // No descriptor left for a file is the machine's fault, whichever file it is. Standard input,
  // output and error take three: under a limit of 4 the first file opened finds none, under 5
  // the second. The validator opens standard input first.
  const auto descriptors = [](long limit) {
    return [limit](RunOptions& options) { options.open_files_limit = limit; };
  };
  table.push_back(
      {"NoDescriptorsLeft",
       true,
       true,
       nullptr,
       {
           {Program::Checker,
            {"in.txt", "out.txt", "ans.txt"},
            {},
            with_error(exits(4), "Облом Невозможно открыть файл out.txt \n"),
            {},
            descriptors(4)},
           {Program::Checker,
            {"in.txt", "out.txt", "ans.txt"},
            {},
            with_error(exits(4), "Облом Невозможно открыть файл ans.txt (ans.txt) \n"),
            {},
            descriptors(5)},
           {Program::Validator,
            kValidate,
            kAccepted,
            with_error(with_file(exits(1), "feedback/judgemessage.txt",
                                 "Облом\nНевозможно открыть файл in.txt (in.txt)\n"),
                       ""),
            {},
            descriptors(4)},
           {Program::Explain,
            {"in.txt", "ok.txt", "ans.txt"},
            {},
            with_output(exits(4), "comment: Невозможно открыть файл ok.txt\n"),
            {},
            descriptors(4)},
           {Program::Explain,
            {"in.txt", "ok.txt", "ans.txt"},
            {},
            with_output(exits(4), "comment: Невозможно открыть файл ans.txt (ans.txt)\n"),
            {},
            descriptors(5)},
           // The generator holds one file open at a time.
           {Program::Generator,
            {"in.txt", "gen-out.txt", "gen-ans.txt"},
            {},
            with_file(exits(0), "gen-ans.txt", "11\n"),
            {},
            descriptors(4)},
       }});
  // A stack of 16 KiB (`ulimit -s 16`), at its worst: the kernel shifts a program's stack down by
  // a random amount of up to 8 KiB, which counts against the limit, so the runner places it
  // unshifted and the environment takes those 8 KiB, and 1 KiB more, as a shell's would. A run
  // then has about 1.5 KiB of stack beyond what the loader itself takes. The figures are the
  // release build's (docs/reliability.md); other builds inline less and take more.
  {
    const auto small_stack = [](RunOptions& options) {
      options.stack_limit = 16L << 10;
      options.environment.push_back("SHIFT_AND_SHELL=" + std::string(9L << 10, 'x'));
    };
    table.push_back({"SixteenKibibytesOfStack",
                     true,
                     true,
                     small_stack,
                     {
                         {Program::Checker, kCheckAccepted, {}, checker_accepted()},
                         {Program::Validator, kValidate, kAccepted, validator_accepted()},
                         {Program::Explain,
                          {"in.txt", "ok.txt", "ans.txt", "--svg", "picture.svg"},
                          {},
                          with_output(exits(0), "verdict: ok\n")},
                         {Program::Generator,
                          {"in.txt", "gen-out.txt", "gen-ans.txt"},
                          {},
                          with_file(exits(0), "gen-ans.txt", "11\n")},
                     },
                     nullptr,
                     true});
  }

  return table;
}

// A checker failure's tone is made, and waited for, only where a console sounds it: on a terminal
// its bell rings and the run waits the tone's 30 ms; with no terminal there is neither. The wait
// is seen as the sleep it is, in a trace of the run's sleeps, never timed.
TEST(ToneTest, WaitedForOnlyWhereAConsoleSoundsIt) {
  if (!testing_own_programs()) GTEST_SKIP() << "the trace is of a Linux program";
  if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "no strace to see the sleeps";
  struct Case {
    const char* what;
    bool terminal;
    bool waits;
  };
  for (const Case& row : {Case{"on a terminal", true, true}, Case{"with none", false, false}}) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    seed(dir);
    RunOptions options;
    options.with_terminal = row.terminal;
    options.working_directory = dir.path();
    // A sanitized build's leak check refuses to run under a tracer; the other checks still run.
    options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    options.args = {"-f",           "-qq",
                    "-e",           "trace=nanosleep,clock_nanosleep",
                    "-o",           "sleeps",
                    CELLCHECK_PATH, "in.txt",
                    "ok.txt",       "missing-answer.txt",
                    "res.txt"};
    const RunResult run = run_process("/usr/bin/strace", options);
    if (dir.read("sleeps") == "<none>") GTEST_SKIP() << "strace cannot trace here";
    EXPECT_EQ(run.exit_code, 4);
    EXPECT_EQ(dir.read("sleeps").find("tv_nsec=30000000") != std::string::npos, row.waits)
        << dir.read("sleeps");
    if (row.terminal) {
      EXPECT_EQ(run.terminal, "\a\n");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, EnvironmentTest, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<EnvironmentRow>& row) {
                           return std::string(row.param.name);
                         });

// A folder whose path is longer than the system takes in one name (PATH_MAX), entered a folder
// at a time, reached by relative names only. Each name given is short: every program takes it
// from the working folder as it is, without forming that folder's path, and a dangling link to a
// missing jury file is still that file's name.
class DeepFolder final {
 public:
  DeepFolder() {
    int folder = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    path_ = dir_.path();
    const std::string name(200, 'd');
    while (path_.size() <= 4096 + 200) {
      if (::mkdirat(folder, name.c_str(), 0755) != 0) break;
      const int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(folder);
      folder = inner;
      path_ += "/" + name;
    }
    fd_ = folder;
  }
  ~DeepFolder() {
    ::close(fd_);
    // std::filesystem walks by whole paths, which are too long here; rm walks by descriptors.
    (void)!std::system(("rm -rf '" + dir_.path() + "'").c_str());
  }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  const std::string& path() const { return path_; }
  bool deep() const { return fd_ >= 0 && path_.size() > 4096; }
  void write(const char* name, const std::string& bytes) const {
    const int fd = ::openat(fd_, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    (void)!::write(fd, bytes.data(), bytes.size());
    ::close(fd);
  }
  std::string read(const char* name) const {
    const int fd = ::openat(fd_, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "<none>";
    std::string bytes;
    char block[4096];
    for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;) {
      bytes.append(block, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
  }
  void link(const char* to, const char* name) const { (void)!::symlinkat(to, fd_, name); }
  void folder(const char* name) const { (void)!::mkdirat(fd_, name, 0755); }

 private:
  TempDir dir_;
  std::string path_;
  int fd_ = -1;
};

TEST(WorkingFolderTest, AFolderDeeperThanPathMaxTakesRelativeNames) {
  if (!testing_own_programs()) GTEST_SKIP() << "PATH_MAX is Linux's";
  struct Case {
    const char* what;
    Program program;
    std::vector<std::string> args;
    int exit_code;
    const char* written;  // a file the run must write, or none
    const char* missing;  // a jury file the run must not create, or none
  };
  const std::vector<Case> cases = {
      {"the generator's pair",
       Program::Generator,
       {"in.txt", "gen-out.txt", "gen-ans.txt"},
       0,
       "gen-ans.txt",
       nullptr},
      {"the picture",
       Program::Explain,
       {"in.txt", "out.txt", "ans.txt", "--svg", "picture.svg"},
       0,
       "picture.svg",
       nullptr},
      {"the result file",
       Program::Checker,
       {"in.txt", "out.txt", "ans.txt", "res.txt"},
       0,
       "res.txt",
       nullptr},
      {"a result file that is a dangling link to the missing answer",
       Program::Checker,
       {"in.txt", "out.txt", "nosuch_ans.txt", "to-answer"},
       4,
       nullptr,
       "nosuch_ans.txt"},
      {"a judge message that is a dangling link to the missing answer",
       Program::Validator,
       {"in.txt", "nosuch_ans.txt", "feedback"},
       1,
       nullptr,
       "nosuch_ans.txt"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.what) + ", " + name_of(row.program));
    const DeepFolder folder;
    ASSERT_TRUE(folder.deep());
    folder.write("in.txt", kGrid);
    folder.write("out.txt", kAccepted);
    folder.write("ans.txt", kAnswer);
    folder.link("nosuch_ans.txt", "to-answer");
    folder.folder("feedback");
    folder.link("../nosuch_ans.txt", "feedback/judgemessage.txt");
    RunOptions options;
    options.args = row.args;
    options.working_directory = folder.path();
    if (row.program == Program::Validator) options.standard_input_bytes = kAccepted;
    const RunResult run = run_process(path_of(row.program), options);
    EXPECT_EQ(run.exit_code, row.exit_code) << run.standard_error;
    if (row.written != nullptr) {
      EXPECT_NE(folder.read(row.written), "<none>");
    }
    if (row.missing != nullptr) {
      EXPECT_EQ(folder.read(row.missing), "<none>");
    }
    EXPECT_EQ(folder.read("ans.txt"), kAnswer);
  }
}

}  // namespace
}  // namespace checker_test
