#include "tools/explain/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace explain {
namespace {

// The words as the platform gives them, after the program's name.
Command parse(const std::vector<std::string>& words) { return parse_command_line(words); }

TEST(ExplainCommandLineTest, OptionsAnywhereWithTheirValueEitherWay) {
  struct Case {
    std::vector<std::string> words;
    std::string svg;
    int around;
    std::vector<std::string> files;
    bool validator_answer = false;
    bool grid_corners = false;
  };
  const std::vector<Case> cases = {
      {{"in", "out", "ans"}, "", 0, {"in", "out", "ans"}},
      {{"--validator", "in", "out", "ans", "--grid-corners"},
       "",
       0,
       {"in", "out", "ans"},
       true,
       true},
      {{"in", "out", "ans", "--grid"}, "", 0, {"in", "out", "ans"}, false, true},
      {{"in", "out", "ans", "--svg", "p.svg", "--around", "2"}, "p.svg", 2, {"in", "out", "ans"}},
      {{"--svg=p.svg", "in", "--around=1000", "out", "ans"}, "p.svg", 1000, {"in", "out", "ans"}},
      {{"--sv", "p", "--ar=0", "in", "out", "ans"}, "p", 0, {"in", "out", "ans"}},
      {{"in", "--", "--svg", "-"}, "", 0, {"in", "--svg", "-"}},
      {{"-", "out", "ans", "--around", "3", "--around", "5"}, "", 5, {"-", "out", "ans"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.words));
    const Command command = parse(row.words);
    ASSERT_EQ(command.kind, Command::Kind::Explain) << command.error;
    EXPECT_EQ(command.options.svg, row.svg);
    EXPECT_EQ(command.options.around, row.around);
    EXPECT_EQ(command.options.validator_answer, row.validator_answer);
    EXPECT_EQ(command.options.grid_corners, row.grid_corners);
    EXPECT_EQ((std::vector<std::string>{command.options.input, command.options.output,
                                        command.options.answer}),
              row.files);
  }
}

TEST(ExplainCommandLineTest, HelpAndVersionWinOverWhatFollows) {
  EXPECT_EQ(parse({"--help"}).kind, Command::Kind::Help);
  EXPECT_EQ(parse({"a", "--help", "--bogus"}).kind, Command::Kind::Help);
  EXPECT_EQ(parse({"--version", "a"}).kind, Command::Kind::Version);
  EXPECT_EQ(parse({"--vers"}).kind, Command::Kind::Version);
  EXPECT_EQ(parse({"a", "b", "c", "--", "--help"}).kind, Command::Kind::UsageError);
}

TEST(ExplainCommandLineTest, EachFaultIsOneMessage) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{}, "three files are needed, INPUT OUTPUT ANSWER, not 0"},
      {{"a", "b"}, "three files are needed, INPUT OUTPUT ANSWER, not 2"},
      {{"a", "b", "c", "d"}, "three files are needed, INPUT OUTPUT ANSWER, not 4"},
      {{"a", "b", "c", "--svg"}, "--svg needs a value"},
      {{"a", "b", "c", "--svg="}, "--svg needs a file name"},
      {{"a", "b", "c", "--around"}, "--around needs a value"},
      {{"a", "b", "c", "--around=1001"}, "--around takes a number from 0 to 1000, not \"1001\""},
      {{"a", "b", "c", "--around", "-1"}, "--around takes a number from 0 to 1000, not \"-1\""},
      {{"a", "b", "c", "--around=2x"}, "--around takes a number from 0 to 1000, not \"2x\""},
      {{"a", "b", "c", "--help=yes"}, "--help=yes: the option takes no value"},
      {{"a", "b", "c", "--validator=yes"}, "--validator=yes: the option takes no value"},
      {{"a", "b", "c", "--bogus"}, "unknown option --bogus"},
      {{"a", "b", "c", "-x"}, "unknown option -x"},
      {{"a", "b", "c", "--x\ny"}, "unknown option --x^Jy"},
      {{"a", "b", "c", "--around=\x1b[2J"},
       "--around takes a number from 0 to 1000, not \"^[[2J\""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.words));
    const Command command = parse(row.words);
    EXPECT_EQ(command.kind, Command::Kind::UsageError);
    EXPECT_EQ(command.error, row.error + " (cellcheck-explain --help shows the usage)");
  }
}

// The help names exactly the options the parser takes.
TEST(ExplainCommandLineTest, HelpNamesEveryOption) {
  const std::string help = help_text();
  std::vector<std::string> named;
  for (std::size_t at = help.find("\n  --"); at != std::string::npos;
       at = help.find("\n  --", at + 1)) {
    named.push_back(help.substr(at + 5, help.find_first_of("= ", at + 5) - at - 5));
  }
  EXPECT_EQ(named, (std::vector<std::string>{"svg", "around", "validator", "grid-corners", "help",
                                             "version"}));
  for (const std::string& option : named) {
    const std::string word = "--" + option;
    EXPECT_NE(parse({word, "x", "a", "b", "c"}).error.find("unknown option"), 0u) << word;
  }
}

}  // namespace
}  // namespace explain
