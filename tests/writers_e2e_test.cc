// Every file the four programs write, in hostile places: the checker's result file, the
// validator's judge message, the explain tool's picture and the generator's output. Each table
// is one rule, its rows the places, run against every program the rule applies to; the jury's
// files must come out as they went in, whatever the run's verdict.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

// The reading end of a FIFO, opened without waiting for a writer. What the writer wrote stays in
// the pipe until drained (the files written here are far smaller than a pipe holds).
class FifoReader final {
 public:
  explicit FifoReader(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~FifoReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  bool is_open() const { return fd_ >= 0; }

  // Everything in the pipe, once the writer has gone.
  std::string drain() {
    std::string bytes;
    char block[4096];
    for (;;) {
      const ssize_t got = ::read(fd_, block, sizeof block);
      if (got > 0) {
        bytes.append(block, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        return bytes;
      }
    }
  }

 private:
  int fd_;
};

// The files of one run, by the names its command line gives them.
struct Names {
  std::string input = "in.txt";
  std::string output = "ok.txt";   // the checker's and the explain tool's; the validator's input
  std::string answer = "ans.txt";  // the jury's answer (the generator writes generated_answer)
  std::string folder = "fb";       // where the file written lies; empty: `written` says it all
  // The file written in the folder: the result file, the picture, the generator's output (the
  // validator's is judgemessage.txt whatever this says).
  std::string written = "judgemessage.txt";
  std::string generated_answer = "gen-ans.txt";
};

// A run of each program over in.txt, ok.txt (an accepted output) and ans.txt, writing one file,
// FOLDER/judgemessage.txt (the name the validator must use; the others take it as their result
// file, picture and output), unless its Names say otherwise: the checker and the explain tool
// read ok.txt as the output file, the validator on standard input; the generator writes its
// answer to gen-ans.txt.
class WritersTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write("in.txt", kInput);
    dir_.write("ans.txt", kAnswer);
    dir_.write("ok.txt", kAccepted);
    ::mkdir(dir_.file("fb").c_str(), 0755);
  }

  static std::string target_in(const std::string& folder) { return folder + "/judgemessage.txt"; }

  // The file a run of `program` writes, by the name its command line gives it.
  static std::string written_by(Program program, const Names& names) {
    if (program == Program::Validator) return target_in(names.folder);
    return names.folder.empty() ? names.written : names.folder + "/" + names.written;
  }

  RunResult run(Program program, const Names& names = {}, RunOptions options = {}) const {
    const std::string target = written_by(program, names);
    options.working_directory = dir_.path();
    switch (program) {
      case Program::Checker:
        options.args = {names.input, names.output, names.answer, target};
        return run_process(CELLCHECK_PATH, options);
      case Program::Validator:
        options.args = {names.input, names.answer, names.folder};
        if (!options.standard_input_bytes) options.standard_input_file = dir_.file(names.output);
        return run_process(CELLCHECK_VALIDATOR_PATH, options);
      case Program::Explain:
        options.args = {names.input, names.output, names.answer, "--svg", target};
        return run_process(CELLCHECK_EXPLAIN_PATH, options);
      case Program::Generator:
        options.args = {names.input, target, names.generated_answer};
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

  // The names in `folder` of temporary files a writer left behind.
  std::vector<std::string> leftovers(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.file(folder))) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(".cellcheck-", 0) == 0) names.push_back(name);
    }
    return names;
  }

  bool is_link(const std::string& name) const {
    struct stat status {};
    return ::lstat(dir_.file(name).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
  }

  TempDir dir_;
};

// No program writes over a file the run reads: not by its name or another spelling of it, not
// through a symbolic or hard link, not through a link to its folder. The report files are refused
// as files that cannot be written (checker 4, validator 1), the picture is not drawn (the verdict
// stands), and the generator, which reads only its input, refuses two names of one file.
TEST_F(WritersTest, NoProgramWritesOverAFileBeingRead) {
  enum class Make { Copy, SymbolicLink, HardLink };
  struct Case {
    const char* what;
    Names names;
    Make make;       // what is made at the file written
    std::string of;  // the file it copies or links to
    ExitCodes exit_codes;
  };
  const ExitCodes every_program = {{Program::Checker, 4},
                                   {Program::Validator, 1},
                                   {Program::Explain, 0},
                                   {Program::Generator, 2}};
  const ExitCodes readers_of_all_three = {
      {Program::Checker, 4}, {Program::Validator, 1}, {Program::Explain, 0}};
  const std::string target = target_in("fb");
  const std::vector<Case> cases = {
      {"the input file itself", {.input = target}, Make::Copy, "in.txt", every_program},
      {"the output file itself", {.output = target}, Make::Copy, "ok.txt", readers_of_all_three},
      {"the answer file itself", {.answer = target}, Make::Copy, "ans.txt", readers_of_all_three},
      {"the answer by another spelling",
       {.answer = "./fb/../fb/judgemessage.txt"},
       Make::Copy,
       "ans.txt",
       readers_of_all_three},
      {"a symbolic link to the input", {}, Make::SymbolicLink, "in.txt", every_program},
      {"a hard link to the input", {}, Make::HardLink, "in.txt", every_program},
      {"a symbolic link to the output", {}, Make::SymbolicLink, "ok.txt", readers_of_all_three},
      {"a symbolic link to the answer", {}, Make::SymbolicLink, "ans.txt", readers_of_all_three},
      {"a hard link to the answer", {}, Make::HardLink, "ans.txt", readers_of_all_three},
      {"the answer through a link to its folder",
       {.answer = "jury/judgemessage.txt", .folder = "jury-link"},
       Make::Copy,
       "ans.txt",
       readers_of_all_three},
  };
  ::mkdir(dir_.file("jury").c_str(), 0755);
  ASSERT_EQ(::symlink("jury", dir_.file("jury-link").c_str()), 0);
  for (const Case& row : cases) {
    const std::string place = row.names.folder == "fb" ? target : row.names.answer;
    for (const auto& [program, exit_code] : row.exit_codes) {
      SCOPED_TRACE(std::string(row.what) + ", " + name_of(program));
      std::filesystem::remove(dir_.file(place));
      const std::string bytes = dir_.read(row.of);
      switch (row.make) {
        case Make::Copy:
          dir_.write(place, bytes);
          break;
        case Make::SymbolicLink:
          ASSERT_EQ(::symlink(("../" + row.of).c_str(), dir_.file(place).c_str()), 0);
          break;
        case Make::HardLink:
          ASSERT_EQ(::link(dir_.file(row.of).c_str(), dir_.file(place).c_str()), 0);
          break;
      }
      const RunResult run = this->run(program, row.names);
      EXPECT_EQ(run.exit_code, exit_code) << run.standard_error;
      EXPECT_EQ(dir_.read(place), bytes) << "the file being read is as it was";
      EXPECT_EQ(is_link(place), row.make == Make::SymbolicLink);
      if (program == Program::Explain) {
        EXPECT_EQ(run.standard_error, "cellcheck-explain: cannot write " +
                                          target_in(row.names.folder) +
                                          ": it is a file being read\n");
      }
      if (program == Program::Generator) {
        EXPECT_EQ(run.standard_error, "cellgen: INPUT and OUTPUT name one file, " + target + "\n");
      }
      EXPECT_EQ(dir_.read("gen-ans.txt"), "<none>") << "the generator wrote nothing";
      expect_jury_files_whole();
    }
  }
}

// A Windows jury's files may be named outside the ANSI code page: each program reads and writes
// them as it does ASCII names (Windows gives a program its arguments and opens its files by
// their UTF-16 form), with the same exit code, the same bytes written and the same words, but
// for the name of the picture, which the explain tool prints.
TEST_F(WritersTest, NamesOutsideTheAnsiCodePageAreTheFilesTheyName) {
  struct Case {
    const char* what;
    Program program;
    Names names;
  };
  const std::vector<Case> cases = {
      {"the result file",
       Program::Checker,
       {"вход.txt", "выход.txt", "ответ.txt", "итоги", "итог.txt"}},
      {"the feedback folder", Program::Validator, {"вход.txt", "выход.txt", "ответ.txt", "отзыв"}},
      {"the picture",
       Program::Explain,
       {"вход.txt", "выход.txt", "ответ.txt", "итоги", "рисунок.svg"}},
      {"the output and the answer",
       Program::Generator,
       {"вход.txt", "выход.txt", "ответ.txt", "итоги", "выход-жюри.txt", "итоги/ответ-жюри.txt"}},
      {"names beyond code page 866, a character beyond 16 bits",
       Program::Checker,
       {"入力.txt", "出力😀.txt", "答え.txt", "φάκελος", "結果😀.txt"}},
  };
  const Names ascii;
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.what) + ", " + name_of(row.program));
    const std::string ascii_written = written_by(row.program, ascii);
    const std::string row_written = written_by(row.program, row.names);
    std::filesystem::remove(dir_.file(ascii_written));
    std::filesystem::remove(dir_.file(ascii.generated_answer));
    const RunResult expected = run(row.program, ascii);
    dir_.write(row.names.input, kInput);
    dir_.write(row.names.output, kAccepted);
    dir_.write(row.names.answer, kAnswer);
    std::filesystem::create_directory(dir_.file(row.names.folder));

    const RunResult run = this->run(row.program, row.names);
    EXPECT_EQ(run.exit_code, row.program == Program::Validator ? 42 : 0) << run.standard_error;
    EXPECT_EQ(run.exit_code, expected.exit_code);
    EXPECT_NE(dir_.read(row_written), "<none>");
    EXPECT_EQ(dir_.read(row_written), dir_.read(ascii_written));
    EXPECT_EQ(dir_.read(row.names.generated_answer), dir_.read(ascii.generated_answer));
    std::string standard_output = expected.standard_output;
    if (const std::size_t at = standard_output.find("picture: " + ascii_written);
        at != std::string::npos) {
      standard_output.replace(at + 9, ascii_written.size(), row_written);
    }
    EXPECT_EQ(run.standard_output, standard_output);
    EXPECT_EQ(run.standard_error, expected.standard_error);
    for (const auto& [name, bytes] : {std::pair{row.names.input, kInput},
                                      {row.names.output, kAccepted},
                                      {row.names.answer, kAnswer}}) {
      EXPECT_EQ(dir_.read(name), bytes) << name;
    }
  }
}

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
  // `first` -> chain-2 -> ... -> chain-N -> `last`, N links in all.
  const auto chain_of_links = [](int links, const std::string& first, const std::string& last) {
    std::map<std::string, std::string> chain;
    for (int i = 1; i <= links; ++i) {
      const std::string name = i == 1 ? first : "chain-" + std::to_string(i);
      const std::string to = i == links ? last : "chain-" + std::to_string(i + 1);
      chain[name] = name.find('/') == std::string::npos ? to : "../" + to;
    }
    return chain;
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
      {"a chain of 40 links, as many as the system follows, ending at the missing answer",
       "nosuch_ans.txt",
       "fb",
       chain_of_links(40, "fb/judgemessage.txt", "nosuch_ans.txt"),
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
      const RunResult run = this->run(program, {.answer = row.answer, .folder = row.folder});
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

// Every target is opened without waiting: a FIFO that nobody reads is refused at once, as a
// file that cannot be written; a FIFO with a reader and a character device are written as any
// file is (and never cut or removed). The validator's judgemessage.txt is reached through a link
// where the place is a device.
TEST_F(WritersTest, FifosAndDevicesAreWrittenWithoutWaiting) {
  if (!testing_own_programs()) GTEST_SKIP() << "FIFOs and /dev are Linux's";
  enum class Place { FifoWithoutReader, FifoWithReader, DevNull, DevFull, DevStdout };
  struct Case {
    const char* what;
    Place place;
    ExitCodes exit_codes;
    // Where the bytes went: the FIFO's reader or standard output; nothing to compare when empty.
    bool bytes_arrive;
    const char*
        failure;  // why the generator and the explain tool could not write, if they could not
  };
  const std::vector<Case> cases = {
      {"a FIFO that nobody reads",
       Place::FifoWithoutReader,
       {{Program::Checker, 4},
        {Program::Validator, 1},
        {Program::Explain, 0},
        {Program::Generator, 3}},
       false,
       "No such device or address"},
      {"a FIFO with a reader",
       Place::FifoWithReader,
       {{Program::Checker, 0},
        {Program::Validator, 42},
        {Program::Explain, 0},
        {Program::Generator, 0}},
       true,
       ""},
      {"/dev/null",
       Place::DevNull,
       {{Program::Checker, 0},
        {Program::Validator, 42},
        {Program::Explain, 0},
        {Program::Generator, 0}},
       false,
       ""},
      {"/dev/full",
       Place::DevFull,
       {{Program::Checker, 4},
        {Program::Validator, 1},
        {Program::Explain, 0},
        {Program::Generator, 3}},
       false,
       "No space left on device"},
      {"/dev/stdout",
       Place::DevStdout,
       {{Program::Checker, 0},
        {Program::Validator, 42},
        {Program::Explain, 0},
        {Program::Generator, 0}},
       true,
       ""},
  };
  // What each program writes there, as a regular file holds it.
  const std::map<Program, std::string> bytes = {
      {Program::Checker, result_file(0, "")},
      {Program::Validator, judge_message(0, "")},
      {Program::Generator, "4 3\n2 3\n4 0\n6 3\n2 0\n6 0\n4 6\n2 6\n6 6\n0 3\n8 3\n"},
  };
  const std::string target = dir_.file(target_in("fb"));
  for (const Case& row : cases) {
    for (const auto& [program, exit_code] : row.exit_codes) {
      SCOPED_TRACE(std::string(row.what) + ", " + name_of(program));
      std::filesystem::remove(target);
      std::optional<FifoReader> reader;
      if (row.place == Place::FifoWithoutReader || row.place == Place::FifoWithReader) {
        ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
        if (row.place == Place::FifoWithReader) {
          reader.emplace(target);
          ASSERT_TRUE(reader->is_open());
        }
      } else {
        const char* device = row.place == Place::DevNull   ? "/dev/null"
                             : row.place == Place::DevFull ? "/dev/full"
                                                           : "/dev/stdout";
        ASSERT_EQ(::symlink(device, target.c_str()), 0);
      }
      RunOptions options;
      options.timeout_seconds = 20;
      const RunResult run = this->run(program, {}, options);
      EXPECT_FALSE(run.timed_out) << "the run waited for a reader";
      EXPECT_EQ(run.exit_code, exit_code) << run.standard_error;
      const std::string failure = *row.failure == '\0' ? "" : std::string(": ") + row.failure;
      if (program == Program::Generator && !failure.empty()) {
        // Opening fails for a FIFO, the first write for /dev/full.
        EXPECT_EQ(run.standard_error, std::string("cellgen: cannot ") +
                                          (row.place == Place::DevFull ? "write" : "create") +
                                          " fb/judgemessage.txt" + failure + "\n");
      }
      if (program == Program::Explain) {
        EXPECT_EQ(run.standard_error, failure.empty() ? ""
                                                      : "cellcheck-explain: cannot write " +
                                                            target_in("fb") + failure + "\n");
      }
      if (row.bytes_arrive) {
        const std::string arrived = reader ? reader->drain() : run.standard_output;
        if (program == Program::Explain) {
          EXPECT_NE(arrived.find("</svg>"), std::string::npos) << arrived;
        } else {
          EXPECT_EQ(arrived, bytes.at(program));
        }
      }
      struct stat status {};
      ASSERT_EQ(::lstat(target.c_str(), &status), 0) << "the FIFO or link is still there";
      EXPECT_FALSE(S_ISREG(status.st_mode));
      expect_jury_files_whole();
    }
  }
}

// A run that could open its files can write its own: every program gives back what it read
// before it opens what it writes. Descriptors 0, 1 and 2 take three of the limit; the checker's
// and the validator's three streams the next three, so at 6 none is left but what the streams
// give back. At 5 the answer file finds none, and that report is still written.
TEST_F(WritersTest, TheFilesReadGiveTheirDescriptorsToTheFileWritten) {
  if (!testing_own_programs()) GTEST_SKIP() << "descriptor limits are Linux's";
  if (under_sanitizers()) GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
  struct Case {
    long open_files;
    ExitCodes exit_codes;
    std::map<Program, std::string> written;  // the file written, where its bytes are known
  };
  const std::string no_descriptor = "Невозможно открыть файл ans.txt (ans.txt)";
  const std::vector<Case> cases = {
      {6,
       {{Program::Checker, 0},
        {Program::Validator, 42},
        {Program::Explain, 0},
        {Program::Generator, 0}},
       {{Program::Checker, result_file(0, "")}, {Program::Validator, judge_message(0, "")}}},
      {5,
       {{Program::Checker, 4}, {Program::Validator, 1}},
       {{Program::Checker, result_file(4, no_descriptor)},
        {Program::Validator, judge_message(4, no_descriptor)}}},
  };
  for (const Case& row : cases) {
    for (const auto& [program, exit_code] : row.exit_codes) {
      SCOPED_TRACE(std::to_string(row.open_files) + " descriptors, " + name_of(program));
      std::filesystem::remove(dir_.file(target_in("fb")));
      RunOptions options;
      options.open_files_limit = row.open_files;
      const RunResult run = this->run(program, {}, options);
      EXPECT_EQ(run.exit_code, exit_code) << run.standard_error;
      const std::string written = dir_.read(target_in("fb"));
      EXPECT_NE(written, "<none>");
      if (const auto bytes = row.written.find(program); bytes != row.written.end()) {
        EXPECT_EQ(written, bytes->second);
      }
      expect_jury_files_whole();
    }
  }
}

// Standard error sent to the result file, with no terminal to take the console (`2> res.txt`):
// the console's line end is not written over the verdict's first byte, whatever the verdict; the
// file holds the verdict whole and parses.
TEST_F(WritersTest, AConsoleThatIsTheResultFileLeavesTheVerdictWhole) {
  if (!testing_own_programs()) GTEST_SKIP() << "the redirection is a POSIX shell's";
  dir_.write("wa.txt", "6 3 4 3 2 3");
  struct Case {
    const char* output;
    int exit_code;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"ok.txt", 0, result_file(0, "")},
      {"wa.txt", 0, result_file(2, "Нарушен порядок")},
      {"missing.txt", 0, result_file(3, "PE Отсутствует файл missing.txt")},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.output);
    RunOptions options;
    options.working_directory = dir_.path();
    options.args = {"-c", "exec \"$0\" in.txt \"$1\" ans.txt res.txt 2>res.txt", CELLCHECK_PATH,
                    row.output};
    const RunResult run = run_process("/bin/sh", options);
    EXPECT_EQ(run.exit_code, row.exit_code);
    EXPECT_EQ(dir_.read("res.txt"), row.result);
  }
}

// A file size limit, with SIGXFSZ at its default action (which kills a writer that does not
// ignore it): no program dies of it, and none leaves half a file. The report files are left
// empty (a testing system must not parse half a verdict); the files made from nothing are left
// as they were, the generator's answer with its output.
TEST_F(WritersTest, AFileSizeLimitLeavesNoHalfFile) {
  if (!testing_own_programs()) GTEST_SKIP() << "file size limits are Linux's";
  struct Case {
    Program program;
    long limit;  // below the size of what the program writes
    int exit_code;
    const char* left;  // what the file written holds afterwards
    const char* standard_error;
  };
  const std::vector<Case> cases = {
      {Program::Checker, 20, 4, "", "\n"},  // the console's line end
      {Program::Validator, 2, 1, "",
       "Облом\nНевозможно создать файл результатов (fb/judgemessage.txt)\n"},
      // The picture is about 2 kB.
      {Program::Explain, 1000, 0, "an earlier file",
       "cellcheck-explain: cannot write fb/judgemessage.txt: File too large\n"},
      // About 500 kB of output for 31 417 cells.
      {Program::Generator, 100000, 3, "an earlier file",
       "cellgen: cannot write fb/judgemessage.txt: File too large\n"},
  };
  dir_.write("large-in.txt", "1 1 100 0 0");
  for (const Case& row : cases) {
    SCOPED_TRACE(name_of(row.program));
    dir_.write(target_in("fb"), "an earlier file");
    dir_.write("gen-ans.txt", "an earlier answer");
    RunOptions options;
    options.file_size_limit = row.limit;
    options.file_size_signal_default = true;
    const RunResult run = this->run(
        row.program, {.input = row.program == Program::Generator ? "large-in.txt" : "in.txt"},
        options);
    EXPECT_EQ(run.exit_code, row.exit_code) << "killed by SIGXFSZ, a run gives no verdict";
    // The explain tool's explanation goes to standard output, its failure to standard error.
    EXPECT_EQ(run.standard_error, row.standard_error);
    EXPECT_EQ(dir_.read(target_in("fb")), row.left);
    EXPECT_EQ(dir_.read("gen-ans.txt"), "an earlier answer");
    EXPECT_TRUE(leftovers("fb").empty()) << testing::PrintToString(leftovers("fb"));
    expect_jury_files_whole();
  }
}

// A run that fails after it began writing leaves the files that were there as they were: the
// generator writes both files beside their places and renames them there only when both are
// whole, so a new output never stands beside an old answer.
TEST_F(WritersTest, TheGeneratorReplacesBothFilesOrNeither) {
  struct Case {
    const char* what;
    std::string output;
    std::string answer;
    int exit_code;
    std::string standard_error;
  };
  ::mkdir(dir_.file("folder").c_str(), 0755);
  const std::vector<Case> cases = {
      {"both written", "out.txt", "gen-ans.txt", 0, ""},
      {"the answer's place is a folder", "out.txt", "folder", 3,
       "cellgen: cannot create folder: Is a directory\n"},
      {"the answer's folder is missing", "out.txt", "none/gen-ans.txt", 3,
       "cellgen: cannot create none/gen-ans.txt: No such file or directory\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    dir_.write("out.txt", "an earlier output");
    dir_.write("gen-ans.txt", "an earlier answer");
    RunOptions options;
    options.args = {"in.txt", row.output, row.answer};
    options.working_directory = dir_.path();
    const RunResult run = run_process(CELLGEN_PATH, options);
    EXPECT_EQ(run.exit_code, row.exit_code);
    EXPECT_EQ(run.standard_error, row.standard_error);
    if (row.exit_code == 0) {
      EXPECT_EQ(dir_.read("out.txt").substr(0, 4), "4 3\n");
      EXPECT_EQ(dir_.read("gen-ans.txt"), "11\n");
    } else {
      EXPECT_EQ(dir_.read("out.txt"), "an earlier output");
      EXPECT_EQ(dir_.read("gen-ans.txt"), "an earlier answer");
    }
    EXPECT_TRUE(leftovers(".").empty()) << testing::PrintToString(leftovers("."));
    expect_jury_files_whole();
  }
}

// Memory that runs out while the generator writes ends the run at once (exit 3), and takes the
// files it had begun with it: at every limit from too little to start to enough to finish, the
// files there are either both new or both as they were, and no temporary file stays.
TEST_F(WritersTest, AShortageOfMemoryLeavesNoPartialFile) {
  if (!testing_own_programs()) GTEST_SKIP() << "address-space limits are Linux's";
  if (under_sanitizers()) GTEST_SKIP() << "the sanitizers reserve far more address space";
  int short_runs = 0;
  for (long kilobytes = 5600; kilobytes <= 9000; kilobytes += 100) {
    SCOPED_TRACE(std::to_string(kilobytes) + " kB");
    dir_.write("out.txt", "an earlier output");
    dir_.write("gen-ans.txt", "an earlier answer");
    RunOptions options;
    options.args = {"in.txt", "out.txt", "gen-ans.txt"};
    options.working_directory = dir_.path();
    options.address_space_limit = kilobytes << 10;
    const RunResult run = run_process(CELLGEN_PATH, options);
    if (run.exit_code == 0) {
      EXPECT_EQ(dir_.read("gen-ans.txt"), "11\n");
    } else {
      EXPECT_EQ(dir_.read("out.txt"), "an earlier output");
      EXPECT_EQ(dir_.read("gen-ans.txt"), "an earlier answer");
      if (run.standard_error == "cellgen: out of memory\n") ++short_runs;
    }
    EXPECT_TRUE(leftovers(".").empty()) << testing::PrintToString(leftovers("."));
  }
  EXPECT_GT(short_runs, 0) << "no limit ran the generator short of memory";
}

// The generator's pair and the explain tool's picture, stopped at the very moment of a commit (the
// platform's test stop points): a request to end the run that comes while the files are being
// made takes the temporary files with it and leaves the files there as they were; one that comes
// between the two renames waits for the second, so both files are new. Should the answer's
// rename fail then, the output already in place is put back as it was. The folders are locked
// across the renames alone.
TEST_F(WritersTest, ACommitStoppedHalfWayEndsWithBothFilesOldOrBothNew) {
  if (!testing_own_programs()) GTEST_SKIP() << "signals and stop points are Linux's";
  enum class Act { Signal, AnswerBecomesAFolder, TryTheLock };
  struct Case {
    const char* what;
    Program program;
    const char* stop_at;
    Act act;
    int signal;
    int ended_by;   // the signal that ends the run, or 0
    int exit_code;  // where none does
    bool new_files;
    bool locked;  // whether the folder is locked at the stop
  };
  const std::vector<Case> cases = {
      {"an interrupt while writing", Program::Generator, "temporary-made", Act::Signal, SIGINT,
       SIGINT, -1, false, false},
      {"a termination while writing", Program::Generator, "temporary-made", Act::Signal, SIGTERM,
       SIGTERM, -1, false, false},
      {"a hang-up while writing", Program::Generator, "temporary-made", Act::Signal, SIGHUP, SIGHUP,
       -1, false, false},
      {"the processor time limit while writing", Program::Generator, "temporary-made", Act::Signal,
       SIGXCPU, SIGXCPU, -1, false, false},
      {"an interrupt between the renames", Program::Generator, "between-renames", Act::Signal,
       SIGINT, SIGINT, -1, true, true},
      {"a termination between the renames", Program::Generator, "between-renames", Act::Signal,
       SIGTERM, SIGTERM, -1, true, true},
      {"the answer's rename fails: the old output is put back", Program::Generator,
       "between-renames", Act::AnswerBecomesAFolder, 0, 0, 3, false, true},
      {"the folder is free while writing", Program::Generator, "temporary-made", Act::TryTheLock, 0,
       0, 0, true, false},
      {"the folder is locked across the renames", Program::Generator, "between-renames",
       Act::TryTheLock, 0, 0, 0, true, true},
      {"a termination while the picture is written", Program::Explain, "temporary-made",
       Act::Signal, SIGTERM, SIGTERM, -1, false, false},
      {"an interrupt as the picture is put in place", Program::Explain, "between-renames",
       Act::Signal, SIGINT, SIGINT, -1, true, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.what) + ", " + name_of(row.program));
    std::filesystem::remove_all(dir_.file("gen-ans.txt"));
    dir_.write("fb/judgemessage.txt", "an earlier output");
    dir_.write("gen-ans.txt", "an earlier answer");
    int stops = 0;
    bool locked = false;
    RunOptions options;
    options.environment.push_back(std::string("CELLCHECK_TEST_STOP_AT=") + row.stop_at);
    options.when_stopped = [&](int pid) {
      ++stops;
      const int folder = ::open(dir_.file("fb").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      locked = ::flock(folder, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      ::close(folder);
      switch (row.act) {
        case Act::Signal:
          ::kill(pid, row.signal);
          break;
        case Act::AnswerBecomesAFolder:
          std::filesystem::remove(dir_.file("gen-ans.txt"));
          std::filesystem::create_directory(dir_.file("gen-ans.txt"));
          dir_.write("gen-ans.txt/in-the-way", "");
          break;
        case Act::TryTheLock:
          break;
      }
    };
    const RunResult run = this->run(row.program, {.written = "judgemessage.txt"}, options);
    EXPECT_GE(stops, 1);
    EXPECT_EQ(locked, row.locked);
    EXPECT_EQ(run.signal, row.ended_by) << run.standard_error;
    if (row.ended_by == 0) {
      EXPECT_EQ(run.exit_code, row.exit_code) << run.standard_error;
    }
    const std::string written = dir_.read("fb/judgemessage.txt");
    EXPECT_EQ(written == "an earlier output", !row.new_files) << written.substr(0, 20);
    if (row.program == Program::Generator && row.act != Act::AnswerBecomesAFolder) {
      EXPECT_EQ(dir_.read("gen-ans.txt"), row.new_files ? "11\n" : "an earlier answer");
    }
    if (row.act == Act::AnswerBecomesAFolder) {
      EXPECT_EQ(run.standard_error, "cellgen: cannot write gen-ans.txt: Is a directory\n");
    }
    EXPECT_TRUE(leftovers("fb").empty()) << testing::PrintToString(leftovers("fb"));
    EXPECT_TRUE(leftovers(".").empty()) << testing::PrintToString(leftovers("."));
    expect_jury_files_whole();
  }
}

// A name that is another name of a descriptor the program was given (standard output appending
// to a log, say) is written through that descriptor as it is: the log keeps its earlier lines and
// stays the file it was, never renamed over, cut or removed. Where that file is one the run
// reads, it is refused as such.
TEST_F(WritersTest, ADescriptorsNameIsWrittenThroughTheDescriptor) {
  if (!testing_own_programs()) GTEST_SKIP() << "/dev/stdout and /proc are Linux's";
  struct Case {
    const char* what;
    Program program;
    std::string name;
    std::string log;  // standard output appends to this file
    ExitCodes::mapped_type exit_code;
    std::string appended;             // what the log goes on with; empty: the log as it was
    bool whole = true;                // whether that is all of it
    std::string standard_input = {};  // a file standard input reads, or none
  };
  const std::string result = result_file(0, "");
  const std::vector<Case> cases = {
      {"the result file", Program::Checker, "/dev/stdout", "log.txt", 0, result},
      {"the result file by /dev/fd", Program::Checker, "/dev/fd/1", "log.txt", 0, result},
      {"the result file by /proc/self/fd", Program::Checker, "/proc/self/fd/1", "log.txt", 0,
       result},
      {"the result file through a link to /dev/stdout", Program::Checker, "to-stdout", "log.txt", 0,
       result},
      {"the judge message through a link", Program::Validator, "", "log.txt", 42, ""},
      {"the generator's output", Program::Generator, "/dev/stdout", "log.txt", 0, "4 3\n2 3\n",
       false},
      {"the picture, after the explanation", Program::Explain, "/dev/stdout", "log.txt", 0,
       "verdict: ok\ncomment: \npairs: 3, all accepted\n<?xml", false},
      {"the result file, standard output appending to the answer", Program::Checker, "/dev/stdout",
       "ans.txt", 4, ""},
      {"the result file by standard input's name, standard input reading the answer",
       Program::Checker, "/dev/stdin", "log.txt", 4, "", true, "ans.txt"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.what) + ", " + name_of(row.program));
    const std::string earlier = row.log == "ans.txt" ? kAnswer : "an earlier line\n";
    dir_.write(row.log, earlier);
    struct stat before {};
    ASSERT_EQ(::stat(dir_.file(row.log).c_str(), &before), 0);
    std::filesystem::remove(dir_.file("fb/judgemessage.txt"));
    std::filesystem::remove(dir_.file("to-stdout"));
    ASSERT_EQ(::symlink("/dev/stdout", dir_.file("to-stdout").c_str()), 0);
    if (row.program == Program::Validator) {
      ASSERT_EQ(::symlink("/dev/stdout", dir_.file("fb/judgemessage.txt").c_str()), 0);
    }
    RunOptions options;
    options.standard_output_append_file = dir_.file(row.log);
    if (!row.standard_input.empty()) options.standard_input_file = dir_.file(row.standard_input);
    const Names names = {.folder = row.program == Program::Validator ? "fb" : "",
                         .written = row.name};
    const RunResult run = this->run(row.program, names, options);
    EXPECT_EQ(run.exit_code, row.exit_code) << run.standard_error;
    const std::string log = dir_.read(row.log);
    EXPECT_EQ(log.substr(0, earlier.size()), earlier) << "the earlier lines stay";
    if (row.program != Program::Validator) {
      EXPECT_EQ(row.whole ? log : log.substr(0, earlier.size() + row.appended.size()),
                earlier + row.appended);
    }
    struct stat after {};
    ASSERT_EQ(::stat(dir_.file(row.log).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, never renamed over";
    EXPECT_TRUE(leftovers(".").empty()) << testing::PrintToString(leftovers("."));
    expect_jury_files_whole();
  }
}

// Two names of one file, through links as many as the system follows, are refused by the
// generator, whichever of its names is the link and whether or not the file exists. A chain past
// that limit is no name of a place at all: refused as the system refuses it, and the first link
// is left as it is.
TEST_F(WritersTest, TheGeneratorRefusesTwoNamesOfOneFileThroughEveryChainOfLinks) {
  if (!testing_own_programs()) GTEST_SKIP() << "the links are the Linux file system's";
  struct Case {
    const char* what;
    int links;  // a chain link-1 -> ... -> link-N -> gen-ans.txt
    bool link_is_output;
    bool answer_there;
    int exit_code;
    std::string standard_error;
  };
  const std::string as_output = "cellgen: OUTPUT and ANSWER name one file, gen-ans.txt\n";
  const std::string as_answer = "cellgen: OUTPUT and ANSWER name one file, link-1\n";
  const std::vector<Case> cases = {
      {"one link, the answer missing", 1, true, false, 2, as_output},
      {"two links, the answer missing", 2, true, false, 2, as_output},
      {"40 links, the answer missing", 40, true, false, 2, as_output},
      {"40 links, the answer there", 40, true, true, 2, as_output},
      {"the link as the answer, 40 links", 40, false, false, 2, as_answer},
      {"41 links: past the system's limit", 41, true, false, 3,
       "cellgen: cannot create link-1: Too many levels of symbolic links\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (entry.path().filename().string().starts_with("link-")) {
        std::filesystem::remove(entry.path());
      }
    }
    std::filesystem::remove(dir_.file("gen-ans.txt"));
    if (row.answer_there) dir_.write("gen-ans.txt", "an earlier answer");
    for (int i = 1; i <= row.links; ++i) {
      const std::string to = i == row.links ? "gen-ans.txt" : "link-" + std::to_string(i + 1);
      ASSERT_EQ(::symlink(to.c_str(), dir_.file("link-" + std::to_string(i)).c_str()), 0);
    }
    RunOptions options;
    options.args = row.link_is_output ? std::vector<std::string>{"in.txt", "link-1", "gen-ans.txt"}
                                      : std::vector<std::string>{"in.txt", "gen-ans.txt", "link-1"};
    options.working_directory = dir_.path();
    const RunResult run = run_process(CELLGEN_PATH, options);
    EXPECT_EQ(run.exit_code, row.exit_code);
    EXPECT_EQ(run.standard_error, row.standard_error);
    EXPECT_EQ(dir_.read("gen-ans.txt"), row.answer_there ? "an earlier answer" : "<none>");
    EXPECT_TRUE(is_link("link-1"));
    EXPECT_TRUE(leftovers(".").empty()) << testing::PrintToString(leftovers("."));
  }
}

}  // namespace
}  // namespace checker_test
