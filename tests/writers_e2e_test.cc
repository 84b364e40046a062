// Every file the four programs write, in hostile places: the checker's result file, the
// validator's judge message, the explain tool's picture and the generator's output. Each table
// is one rule, its rows the places, run against every program the rule applies to; the jury's
// files must come out as they went in, whatever the run's verdict.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testing/process_runner.h"
#include "testing/report_bytes.h"

namespace checker_test {
namespace {

constexpr char kInput[] = "2 3 3 5 4";
constexpr char kAnswer[] = "3";
constexpr char kAccepted[] = "4 3 6 3 2 3";

enum class Program { Checker, Validator, Explain, Generator };

const char* name_of(Program program) {
  switch (program) {
    case Program::Checker:
      return "cellcheck";
    case Program::Validator:
      return "cellcheck-validator";
    case Program::Explain:
      return "cellcheck-explain";
    case Program::Generator:
      return "cellgen";
  }
  return "?";
}

// What a program's run must give; a program the rule does not apply to has no entry.
using ExitCodes = std::map<Program, int>;

// A run of each program over in.txt, ok.txt (an accepted output) and the answer, writing the one
// file of the row, FOLDER/judgemessage.txt (the name the validator must use; the others take it
// as their result file, picture and output): the checker and the explain tool read ok.txt as
// the output file, the validator on standard input; the generator writes its answer to
// gen-ans.txt.
class WritersTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write("in.txt", kInput);
    dir_.write("ans.txt", kAnswer);
    dir_.write("ok.txt", kAccepted);
    ::mkdir(dir_.file("fb").c_str(), 0755);
  }

  static std::string target_in(const std::string& folder) { return folder + "/judgemessage.txt"; }

  RunResult run(Program program, const std::string& folder, const std::string& answer,
                RunOptions options = {}) const {
    const std::string target = target_in(folder);
    options.working_directory = dir_.path();
    switch (program) {
      case Program::Checker:
        options.args = {"in.txt", "ok.txt", answer, target};
        return run_process(CELLCHECK_PATH, options);
      case Program::Validator:
        options.args = {"in.txt", answer, folder};
        if (!options.standard_input_bytes) options.standard_input_file = dir_.file("ok.txt");
        return run_process(CELLCHECK_VALIDATOR_PATH, options);
      case Program::Explain:
        options.args = {"in.txt", "ok.txt", answer, "--svg", target};
        return run_process(CELLCHECK_EXPLAIN_PATH, options);
      case Program::Generator:
        options.args = {"in.txt", target, "gen-ans.txt"};
        return run_process(CELLGEN_PATH, options);
    }
    return {};
  }

  // The files every run reads are as they were.
  void expect_jury_files_whole() const {
    EXPECT_EQ(dir_.read("in.txt"), kInput);
    EXPECT_EQ(dir_.read("ans.txt"), kAnswer);
    EXPECT_EQ(dir_.read("ok.txt"), kAccepted);
  }

  bool is_link(const std::string& name) const {
    struct stat status {};
    return ::lstat(dir_.file(name).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
  }

  TempDir dir_;
};

// A symbolic link names the file it leads to, also where nothing is there yet: a write through a
// dangling link would create its target, so a link to a jury file's missing name is refused as
// that file is. A dangling link elsewhere is written through, as before.
TEST_F(WritersTest, ADanglingLinkToAMissingJuryFileDoesNotCreateIt) {
  if (!testing_own_programs()) {
    GTEST_SKIP() << "the links are the Linux file system's, which Wine follows out of sight";
  }
  struct Case {
    const char* what;
    std::string answer;                        // the jury's answer file the run is given
    std::string folder;                        // where the file written lies
    std::map<std::string, std::string> links;  // name -> where it leads
    ExitCodes exit_codes;
    std::string created;  // a file the run must create through the link, or none
  };
  const std::vector<Case> cases = {
      {"the file written is a dangling link to the missing answer",
       "nosuch_ans.txt",
       "fb",
       {{"fb/judgemessage.txt", "../nosuch_ans.txt"}},
       {{Program::Checker, 4}, {Program::Validator, 1}},
       ""},
      {"a chain of links ending at the missing answer",
       "nosuch_ans.txt",
       "fb",
       {{"fb/judgemessage.txt", "../chain"}, {"chain", "nosuch_ans.txt"}},
       {{Program::Checker, 4}, {Program::Validator, 1}},
       ""},
      {"a link to the missing answer's folder",
       "jury/judgemessage.txt",
       "jury-link",
       {{"jury-link", "jury"}},
       {{Program::Checker, 4}, {Program::Validator, 1}},
       ""},
      {"a dangling link elsewhere",
       "ans.txt",
       "fb",
       {{"fb/judgemessage.txt", "../elsewhere.txt"}},
       {{Program::Checker, 0}, {Program::Validator, 42}},
       "elsewhere.txt"},
  };
  ::mkdir(dir_.file("jury").c_str(), 0755);
  for (const Case& row : cases) {
    for (const auto& [program, exit_code] : row.exit_codes) {
      SCOPED_TRACE(std::string(row.what) + ", " + name_of(program));
      for (const auto& [name, target] : row.links) {
        std::filesystem::remove(dir_.file(name));
        ASSERT_EQ(::symlink(target.c_str(), dir_.file(name).c_str()), 0) << name;
      }
      std::filesystem::remove(dir_.file("elsewhere.txt"));
      const RunResult run = this->run(program, row.folder, row.answer);
      EXPECT_EQ(run.exit_code, exit_code) << run.standard_error;
      EXPECT_EQ(dir_.read(row.answer), row.answer == "ans.txt" ? kAnswer : "<none>")
          << "the missing answer file is not created";
      for (const auto& [name, target] : row.links) EXPECT_TRUE(is_link(name)) << name;
      if (!row.created.empty()) {
        EXPECT_NE(dir_.read(row.created), "<none>");
      }
      expect_jury_files_whole();
    }
  }
}

}  // namespace
}  // namespace checker_test
