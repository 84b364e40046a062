#include "framework/input/check_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/report/verdict.h"
#include "testing/fake_platform.h"
#include "testing/kept_report.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::cp;

// A fake with one file of each role; every report is kept as its verdict and comment.
class StreamTest : public testing::Test {
 protected:
  void open(StreamRole role, std::string bytes, std::size_t bytes_per_read = 1 << 20) {
    fake_.files[name_of(role)] = {std::move(bytes), std::nullopt, bytes_per_read};
    stream_of(role).open(name_of(role), role);
  }
  static std::string name_of(StreamRole role) {
    return role == StreamRole::InputFile    ? "in.txt"
           : role == StreamRole::OutputFile ? "out.txt"
                                            : "ans.txt";
  }
  static CheckStream& stream_of(StreamRole role) {
    return role == StreamRole::InputFile    ? input_stream
           : role == StreamRole::OutputFile ? output_stream
                                            : answer_stream;
  }
  FakePlatform fake_;
};

// A report of the contestant's fault, and of the checker's (a jury file's or the machine's), with
// a comment in code page 866 cut as every text is.
KeptReport rejected(const std::string& comment) {
  return {Verdict::PresentationError, comment.substr(0, 255)};
}
KeptReport failed(const std::string& comment) {
  return {Verdict::CheckerFailure, comment.substr(0, 255)};
}

struct LongCase {
  std::string token;
  std::int32_t value;   // when comment is empty
  std::string comment;  // the PresentationError comment in code page 866; empty when accepted
};

// The comment for a token that is not an integer, in code page 866.
std::string not_integer(std::string_view token) {
  return cp("PE Вместо \"") + std::string(token) + cp("\" ожидалось дл. целое");
}

TEST_F(StreamTest, ReadLongAcceptsAndRejectsTokens) {
  const std::string max_token(255, '7');
  const std::string zeros_255 = std::string(254, '0') + "5";
  const std::vector<LongCase> cases = {
      {"0", 0, ""},
      {"-0", 0, ""},
      {"+17", 17, ""},
      {"-17", -17, ""},
      {"2147483647", 2147483647, ""},
      {"-2147483648", INT32_MIN, ""},
      {"000000000000000000002147483647", 2147483647, ""},
      {zeros_255, 5, ""},
      {"$7fffffff", 2147483647, ""},
      {"$FFFFFFFF", -1, ""},
      {"$80000000", INT32_MIN, ""},
      {"-$10", -16, ""},
      {"+$aB", 171, ""},
      {"$000000000001", 1, ""},
      {"2147483648", 0, not_integer("2147483648")},
      {"-2147483649", 0, not_integer("-2147483649")},
      {"+2147483648", 0, not_integer("+2147483648")},
      {"$100000000", 0, not_integer("$100000000")},
      {"12abc", 0, not_integer("12abc")},
      {"+", 0, not_integer("+")},
      {"-", 0, not_integer("-")},
      {"$", 0, not_integer("$")},
      {"-$", 0, not_integer("-$")},
      {"--5", 0, not_integer("--5")},
      {"$g", 0, not_integer("$g")},
      {"1$0", 0, not_integer("1$0")},
      {"1\x0c"
       "2",
       0,
       not_integer("1\x0c"
                   "2")},
      {"1\x0b"
       "2",
       0,
       not_integer("1\x0b"
                   "2")},
      {"1\xe0", 0, not_integer("1\xe0")},  // bytes 128..255 are token bytes
      {max_token, 0, not_integer(max_token)},
      {std::string(256, '7'), 0, cp("PE Слишком длинная строка во входном файле")},
  };
  for (const LongCase& row : cases) {
    SCOPED_TRACE(testing::PrintToString(row.token));
    open(StreamRole::OutputFile, " \t\r\n" + row.token + "\r\n");
    if (row.comment.empty()) {
      EXPECT_EQ(output_stream.read_long(), row.value);
      EXPECT_EQ(output_stream.current(), '\r') << "the ending byte stays current";
    } else {
      EXPECT_EQ(report_of([] { output_stream.read_long(); }), rejected(row.comment));
    }
  }
}

TEST_F(StreamTest, ReadShortKeepsSixteenBits) {
  open(StreamRole::OutputFile, "32767 -32768 $7FFF 32768");
  EXPECT_EQ(output_stream.read_short(), 32767);
  EXPECT_EQ(output_stream.read_short(), -32768);
  EXPECT_EQ(output_stream.read_short(), 32767);
  EXPECT_EQ(report_of([] { output_stream.read_short(); }),
            rejected(cp("PE Слишком большое число (ожидалось целое)")));
}

TEST_F(StreamTest, ByteTwentySixEndsTheData) {
  open(StreamRole::OutputFile,
       "12 34\x1a"
       "56");
  EXPECT_EQ(output_stream.read_long(), 12);
  EXPECT_EQ(output_stream.read_long(), 34);
  EXPECT_TRUE(output_stream.at_end());
  EXPECT_TRUE(output_stream.seek_end());
  output_stream.advance();
  EXPECT_EQ(output_stream.current(), end_marker);
  EXPECT_EQ(report_of([] { output_stream.read_long(); }),
            rejected(cp("PE Неожиданный конец файла")));
}

TEST_F(StreamTest, FileStartingWithByteTwentySixIsExhausted) {
  open(StreamRole::OutputFile,
       "\x1a"
       "1 2");
  EXPECT_TRUE(output_stream.at_end());
}

TEST_F(StreamTest, SeekEndPassesOnlyBlanks) {
  open(StreamRole::OutputFile, "\r\n \t");
  EXPECT_TRUE(output_stream.seek_end());
  open(StreamRole::OutputFile, "\r\nx");
  EXPECT_FALSE(output_stream.seek_end());
  EXPECT_EQ(output_stream.current(), 'x');
  open(StreamRole::OutputFile, "\x0c");  // form feed is not a blank
  EXPECT_FALSE(output_stream.seek_end());
}

TEST_F(StreamTest, TokensReadTheSameAcrossBlockEdges) {
  std::string bytes;
  std::vector<std::int32_t> values;
  for (std::int32_t v = -300; v < 300; v += 7) {
    bytes += std::to_string(v) + (v % 2 == 0 ? " " : "\r\n\t");
    values.push_back(v);
  }
  for (std::size_t per_read : {1u, 2u, 3u, 5u, 64u}) {
    SCOPED_TRACE(per_read);
    open(StreamRole::OutputFile, bytes, per_read);
    for (std::int32_t v : values) ASSERT_EQ(output_stream.read_long(), v);
    EXPECT_TRUE(output_stream.seek_end());
  }
}

// Where the stream stands: the offset of `current`, across block edges and at the end.
TEST_F(StreamTest, PositionIsTheOffsetOfTheCurrentByte) {
  const std::string bytes = " 12  -345\r\n6 ";
  for (std::size_t per_read : {1u, 2u, 5u, 100u}) {
    SCOPED_TRACE(per_read);
    open(StreamRole::OutputFile, bytes, per_read);
    EXPECT_EQ(output_stream.position(), 0u);
    EXPECT_EQ(output_stream.read_long(), 12);
    EXPECT_EQ(output_stream.position(), 3u);  // the blank after 12
    EXPECT_EQ(output_stream.read_long(), -345);
    EXPECT_EQ(output_stream.position(), 9u);  // the carriage return
    EXPECT_EQ(output_stream.read_long(), 6);
    EXPECT_EQ(output_stream.position(), 12u);
    EXPECT_TRUE(output_stream.seek_end());
    EXPECT_EQ(output_stream.position(), bytes.size());
  }
}

TEST_F(StreamTest, TokenOf255BytesSpanningBlocksIsWhole) {
  open(StreamRole::OutputFile, std::string(254, '0') + "9 1", 10);
  EXPECT_EQ(output_stream.read_long(), 9);
  EXPECT_EQ(output_stream.read_long(), 1);
}

// Wherever block edges fall, a token ends where the grammar says, and a fault leaves the stream
// where the grammar stopped: at the 256th byte of a token too long, at the end of the data.
TEST_F(StreamTest, TokenEndsAndFaultsStandAtTheSameByteAcrossBlockEdges) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string comment;      // of the second read_long's fault; empty when it reads 5
    std::uint64_t stands_at;  // the stream's position after it
  };
  const std::string long255(255, '7');
  const std::vector<Case> cases = {
      {"a token of 256 bytes", "1  " + long255 + "7 5",
       cp("PE Слишком длинная строка во входном файле"), 3 + 255},
      {"256 bytes up to the file's end", "1  " + long255 + "7",
       cp("PE Слишком длинная строка во входном файле"), 3 + 255},
      {"255 bytes up to the file's end", "1  " + long255, not_integer(long255).substr(0, 255),
       3 + 255},
      {"a token ended by a byte 26",
       "1 5\x1a"
       "9",
       "", 3},
      {"a token at the file's end", "1 \t5", "", 4},
      {"no token after the blanks", "1 \r\n\t ", cp("PE Неожиданный конец файла"), 6},
  };
  for (const Case& row : cases) {
    for (std::size_t per_read : {1u, 2u, 7u, 200u, 1u << 20}) {
      SCOPED_TRACE(testing::Message() << row.what << ", " << per_read << " bytes a read");
      open(StreamRole::OutputFile, row.bytes, per_read);
      ASSERT_EQ(output_stream.read_long(), 1);
      if (row.comment.empty()) {
        EXPECT_EQ(output_stream.read_long(), 5);
      } else {
        // The kept report leaves the stream where the fault was reported.
        EXPECT_EQ(report_of([] { output_stream.read_long(); }), rejected(row.comment));
      }
      EXPECT_EQ(output_stream.position(), row.stands_at);
    }
  }
}

struct BlameCase {
  StreamRole role;
  std::string bytes;
  Verdict verdict;
  std::string comment;      // UTF-8
  bool short_read = false;  // read with read_short, else read_long
};

KeptReport report_for(const BlameCase& row) { return {row.verdict, cp(row.comment)}; }

TEST_F(StreamTest, FaultsAreChargedByRole) {
  const std::vector<BlameCase> cases = {
      {StreamRole::OutputFile, "", Verdict::PresentationError, "PE Неожиданный конец файла"},
      {StreamRole::OutputFile, "x", Verdict::PresentationError,
       "PE Вместо \"x\" ожидалось дл. целое"},
      {StreamRole::InputFile, "", Verdict::CheckerFailure, "PE Неожиданный конец файла (in.txt)"},
      {StreamRole::InputFile, "x", Verdict::CheckerFailure,
       "PE Вместо \"x\" ожидалось дл. целое (in.txt)"},
      {StreamRole::InputFile, "40000", Verdict::CheckerFailure,
       "PE Слишком большое число (ожидалось целое) (in.txt)", true},
      {StreamRole::AnswerFile, "\n\n", Verdict::CheckerFailure,
       "PE Неожиданный конец файла (ans.txt)"},
      {StreamRole::AnswerFile, std::string(256, '1'), Verdict::CheckerFailure,
       "PE Слишком длинная строка во входном файле (ans.txt)"},
  };
  for (const BlameCase& row : cases) {
    SCOPED_TRACE(name_of(row.role) + " " + row.bytes);
    open(row.role, row.bytes);
    CheckStream& stream = stream_of(row.role);
    EXPECT_EQ(
        report_of([&] { row.short_read ? (void)stream.read_short() : (void)stream.read_long(); }),
        report_for(row));
  }
}

// A missing output file is the contestant's fault, reported as it is opened; a missing jury file
// reads as empty, and is reported when the check reads it.
TEST_F(StreamTest, MissingFiles) {
  answer_stream.open("ans.txt", StreamRole::AnswerFile);
  EXPECT_TRUE(answer_stream.at_end());
  EXPECT_EQ(report_of([] { answer_stream.read_long(); }),
            failed(cp("PE Неожиданный конец файла (ans.txt)")));
  EXPECT_EQ(report_of([] { output_stream.open("out.txt", StreamRole::OutputFile); }),
            rejected(cp("PE Отсутствует файл out.txt")));
}

// No descriptors or memory left is the machine's fault, not the contestant's or the jury's.
TEST_F(StreamTest, OpenFailuresOfTheMachineAreCheckerFailures) {
  const std::vector<BlameCase> cases = {
      {StreamRole::OutputFile, "", Verdict::CheckerFailure, "Невозможно открыть файл out.txt"},
      {StreamRole::InputFile, "", Verdict::CheckerFailure,
       "Невозможно открыть файл in.txt (in.txt)"},
      {StreamRole::AnswerFile, "", Verdict::CheckerFailure,
       "Невозможно открыть файл ans.txt (ans.txt)"},
  };
  for (const BlameCase& row : cases) {
    SCOPED_TRACE(name_of(row.role));
    const std::string name = name_of(row.role);
    fake_.files[name] = {"12"};
    fake_.open_faults[name] = Platform::OpenFailure::Environment;
    EXPECT_EQ(report_of([&] { stream_of(row.role).open(name, row.role); }), report_for(row));
  }
}

TEST_F(StreamTest, ReadErrorsAreCheckerFailures) {
  const std::vector<BlameCase> cases = {
      {StreamRole::OutputFile, "", Verdict::CheckerFailure, "Ошибка чтения out.txt"},
      {StreamRole::InputFile, "", Verdict::CheckerFailure, "Ошибка чтения in.txt (in.txt)"},
      {StreamRole::AnswerFile, "", Verdict::CheckerFailure, "Ошибка чтения ans.txt (ans.txt)"},
  };
  for (const BlameCase& row : cases) {
    SCOPED_TRACE(name_of(row.role));
    const std::string name = name_of(row.role);
    fake_.files[name] = {"12 345 678", 5, 4};
    CheckStream& stream = stream_of(row.role);
    stream.open(name, row.role);
    EXPECT_EQ(stream.read_long(), 12);
    EXPECT_EQ(report_of([&] { stream.read_long(); }), report_for(row));
    EXPECT_TRUE(stream.at_end()) << "nothing of the failed read stays behind";
  }
}

TEST_F(StreamTest, LongFileNameOpensWholeAndIsCutInComments) {
  const std::string name = std::string(300, 'n');
  fake_.files[name] = {"x"};
  input_stream.open(name, StreamRole::InputFile);
  EXPECT_EQ(input_stream.name().view(), name.substr(0, 255));
  EXPECT_EQ(report_of([] { input_stream.read_long(); }), failed(not_integer("x") + " (" + name));
}

}  // namespace
}  // namespace checker
