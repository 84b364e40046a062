#include "tools/cellgen/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cellgen {
namespace {

// The words as the platform gives them, after the program's name.
Command parse(const std::vector<std::string>& words) { return parse_command_line(words); }

TEST(CommandLineTest, OptionsTakeAUniquePrefixAndTheirValueEitherWay) {
  const Command command = parse({"--z", "7", "-", "--bl=3", "--cr", "b", "--one", "9", "c"});
  ASSERT_EQ(command.kind, Command::Kind::Generate) << command.error;
  EXPECT_EQ(command.options.shape.zeros, 7);
  EXPECT_EQ(command.options.shape.blanks, 3);
  EXPECT_TRUE(command.options.shape.crlf);
  EXPECT_FALSE(command.options.shape.tabs);
  EXPECT_EQ(command.options.one_distance, 9);
  EXPECT_EQ(command.options.input, "-");  // a hyphen alone is a file name
  EXPECT_EQ(command.options.output, "b");
  EXPECT_EQ(command.options.answer, "c");
}

TEST(CommandLineTest, EachFaultIsOneMessage) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"a", "b", "c", "--=1"}, "unknown option --=1"},
      {{"a", "b", "c", "--"}, ""},
      {{"a", "b", "c", "-xy"}, "unknown option -x"},
      {{"a", "b", "c", "--tabs="}, "--tabs=: the option takes no value"},
      {{"a", "b", "c", "--zer"}, "--zer needs a value"},
      {{"a", "b", "c", "--blanks", "--crlf"},
       "--blanks takes a number from 0 to 1048576, not "
       "\"--crlf\""},
      {{"--", "--help", "b", "c"}, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.words));
    const Command command = parse(row.words);
    if (row.error.empty()) {
      EXPECT_EQ(command.kind, Command::Kind::Generate) << command.error;
    } else {
      EXPECT_EQ(command.kind, Command::Kind::UsageError);
      EXPECT_EQ(command.error, row.error + " (cellgen --help shows the usage)");
    }
  }
}

}  // namespace
}  // namespace cellgen
