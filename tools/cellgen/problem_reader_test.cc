#include "tools/cellgen/problem_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "testing/fake_platform.h"

namespace cellgen {
namespace {

// The bytes of `file` in blocks of at most `piece` bytes, a failed read once `fail_at` bytes
// have been given.
ReadBlock blocks_of(const std::string& file, std::size_t piece,
                    std::size_t fail_at = std::string::npos) {
  auto given = std::make_shared<std::size_t>(0);
  return
      [file, piece, fail_at, given](std::span<unsigned char> block) -> std::optional<std::size_t> {
        if (*given >= fail_at) return std::nullopt;
        const std::size_t count =
            std::min({piece, block.size(), file.size() - *given, fail_at - *given});
        std::memcpy(block.data(), file.data() + *given, count);
        *given += count;
        return count;
      };
}

struct ValuesCase {
  const char* what;
  std::string file;
  std::vector<std::int32_t> values;  // width, height, radius, centre x, centre y
};

TEST(ProblemReaderTest, AcceptsWhatTheCheckerAccepts) {
  const std::vector<ValuesCase> cases = {
      {"one line", "2 3 3 5 4\n", {2, 3, 3, 5, 4}},
      {"every blank", "\t2\r\n3  3\n\n5\r4", {2, 3, 3, 5, 4}},
      {"signs and leading zeros", "+2 -0003 -0 0005 -32768", {2, -3, 0, 5, -32768}},
      {"hexadecimal", "$1 $a -$F $7fff -$8000", {1, 10, -15, 32767, -32768}},
      {"32-bit hexadecimal that wraps to 16 bits", "$FFFFFFFF 1 1 0 0", {-1, 1, 1, 0, 0}},
      {"a 255-byte token", std::string(254, '0') + "7 1 1 0 0", {7, 1, 1, 0, 0}},
      {"nothing after the fifth value is read",
       "1 1 1 0 0 x \x0c" + std::string(300, 'y'),
       {1, 1, 1, 0, 0}},
      {"a byte 26 after the fifth value",
       "1 1 1 0 0\x1a"
       "junk",
       {1, 1, 1, 0, 0}},
      {"a byte 26 ends the fifth value",
       "1 1 1 0 7\x1a"
       "9",
       {1, 1, 1, 0, 7}},
      {"blanks past a block", std::string(200000, ' ') + "1 1 1 0 0", {1, 1, 1, 0, 0}},
  };
  for (const ValuesCase& row : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message() << row.what << ", blocks of " << piece);
      const ProblemReading reading = read_problem(blocks_of(row.file, piece));
      ASSERT_TRUE(reading.problem) << reading.fault;
      const Problem& p = *reading.problem;
      EXPECT_EQ((std::vector<std::int32_t>{p.grid.cell_width, p.grid.cell_height, p.radius,
                                           p.grid.centre_x, p.grid.centre_y}),
                row.values);
      EXPECT_FALSE(reading.read_failed);
    }
  }
}

TEST(ProblemReaderTest, LocatesTheCentreCellAsTheChecker) {
  const ProblemReading reading = read_problem(blocks_of("2 3 3 -1 4", 64));
  ASSERT_TRUE(reading.problem);
  EXPECT_EQ(reading.problem->grid.centre_cell_x, -2);
  EXPECT_EQ(reading.problem->grid.centre_cell_y, 3);
}

struct FaultCase {
  const char* what;
  std::string file;
  std::string fault;
};

TEST(ProblemReaderTest, RejectsWhatTheCheckerRejects) {
  const std::vector<FaultCase> cases = {
      {"an empty file", "", "the data ends before the cell width (five integers are needed)"},
      {"four values", "1 1 1 0\n", "the data ends before the centre y (five integers are needed)"},
      {"a byte 26 before the fifth value", "1 1 1 0 \x1a 0",
       "the data ends before the centre y (five integers are needed)"},
      {"a form feed is no blank",
       "1 1\x0c"
       "1 0 0",
       "the cell height \"1\\x0c1\" is not an integer"},
      {"a vertical tab is no blank", "1\x0b 1 1 0 0",
       "the cell width \"1\\x0b\" is not an integer"},
      {"a letter", "1 1 1 0 0x", "the centre y \"0x\" is not an integer"},
      {"a sign alone", "+ 1 1 0 0", "the cell width \"+\" is not an integer"},
      {"two signs", "--5 1 1 0 0", "the cell width \"--5\" is not an integer"},
      {"a dollar alone", "1 $ 1 0 0", "the cell height \"$\" is not an integer"},
      {"a backslash shown escaped", "\\ 1 1 0 0", "the cell width \"\\x5c\" is not an integer"},
      {"16 bits and one", "1 1 32768 0 0", "the radius \"32768\" is outside -32768..32767"},
      {"below 16 bits", "1 1 1 -32769 0", "the centre x \"-32769\" is outside -32768..32767"},
      {"ten digits", "1 1 1 0 2147483648", "the centre y \"2147483648\" is not an integer"},
      {"ten digits in range", "1 1 1 0 2147483647",
       "the centre y \"2147483647\" is outside -32768..32767"},
      {"nine hex digits", "$100000000 1 1 0 0", "the cell width \"$100000000\" is not an integer"},
      {"a 256-byte token", std::string(255, '0') + "7 1 1 0 0",
       "the cell width is a token of more than 255 bytes"},
      {"a zero width", "0 1 1 0 0", "a cell size of 0 gives no cells"},
      {"a zero height", "1 -0 1 0 0", "a cell size of 0 gives no cells"},
      {"a bad value before a zero size", "0 1 x 0 0", "the radius \"x\" is not an integer"},
  };
  for (const FaultCase& row : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message() << row.what << ", blocks of " << piece);
      const ProblemReading reading = read_problem(blocks_of(row.file, piece));
      EXPECT_FALSE(reading.problem);
      EXPECT_FALSE(reading.read_failed);
      EXPECT_EQ(reading.fault, row.fault);
    }
  }
}

TEST(ProblemReaderTest, AReadFailureIsNoVerdictOnTheInput) {
  for (const std::size_t fail_at : {std::size_t{0}, std::size_t{3}, std::size_t{9}}) {
    SCOPED_TRACE(fail_at);
    const ProblemReading reading = read_problem(blocks_of("1 1 1 0 0", 2, fail_at));
    EXPECT_FALSE(reading.problem);
    EXPECT_TRUE(reading.read_failed);
  }
  // Past the fifth value nothing is read, so a failure there is never met.
  EXPECT_TRUE(read_problem(blocks_of("1 1 1 0 0 5 6", 64, 10)).problem);
}

// The file is opened and read through the platform, and a file that cannot be is no verdict on
// the input: the reason in the C library's words, alike on every system.
TEST(ProblemReaderTest, TheFileIsReadThroughThePlatform) {
  using Failure = checker::Platform::OpenFailure;
  struct FileCase {
    const char* what;
    std::string name;
    std::string fault;  // empty: the problem is read
  };
  const std::vector<FileCase> cases = {
      {"a file, a byte per read", "in.txt", ""},
      {"a missing file", "missing.txt", std::strerror(ENOENT)},
      {"a folder", "folder", std::strerror(EISDIR)},
      {"a file that may not be read", "locked.txt", std::strerror(EACCES)},
      {"no descriptor left to open it", "machine.txt", std::strerror(EIO)},
      {"a read that fails", "bad.txt", std::strerror(EIO)},
  };
  for (const FileCase& row : cases) {
    SCOPED_TRACE(row.what);
    checker::FakePlatform fake;
    fake.files["in.txt"] = {"2 3 3 5 4", std::nullopt, 1};
    fake.folders.insert("folder");
    fake.files["locked.txt"] = {"2 3 3 5 4"};
    fake.open_faults["locked.txt"] = Failure::NotReadable;
    fake.files["machine.txt"] = {"2 3 3 5 4"};
    fake.open_faults["machine.txt"] = Failure::Environment;
    fake.files["bad.txt"] = {"2 3 3 5 4", 4};
    const ProblemReading reading = read_problem_file(row.name);
    EXPECT_EQ(reading.fault, row.fault);
    EXPECT_EQ(reading.read_failed, !row.fault.empty());
    EXPECT_EQ(reading.problem.has_value(), row.fault.empty());
  }
}

}  // namespace
}  // namespace cellgen
