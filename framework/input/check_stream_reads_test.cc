// The stream's reads beyond the 32-bit integers: 64-bit integers, words, reals and lines, each
// through the same faults and blame as read_long.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "framework/input/check_stream.h"
#include "testing/fake_platform.h"
#include "testing/kept_report.h"
#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::cp;

// The report a read must end in: its verdict and its comment, given in UTF-8.
KeptReport kept(Verdict verdict, const std::string& comment_utf8) {
  return {verdict, cp(comment_utf8)};
}

// A read, with what it gives written as text, so that one table holds every read.
using Read = std::string (*)(CheckStream&);

std::string int64_read(CheckStream& stream) { return std::to_string(stream.read_int64()); }
std::string word_read(CheckStream& stream) { return std::string(stream.read_word().view()); }
std::string line_read(CheckStream& stream) { return std::string(stream.read_line().view()); }
// The shortest text that reads back as the same double.
std::string real_read(CheckStream& stream) {
  std::array<char, 32> text{};
  const double value = stream.read_real();
  return {text.data(), std::to_chars(text.begin(), text.end(), value).ptr};
}

// The comment for a token that is not what the read expects, in UTF-8.
std::string instead(const std::string& token, const std::string& expected) {
  return "PE Вместо \"" + token + "\" ожидалось " + expected;
}
std::string not_int64(const std::string& token) { return instead(token, "64-битное целое"); }
std::string not_real(const std::string& token) { return instead(token, "вещественное"); }
const std::string kEnd = "PE Неожиданный конец файла";
const std::string kTooLong = "PE Слишком длинная строка во входном файле";

class StreamReadsTest : public testing::Test {
 protected:
  // Opens `bytes` as the file of `role`, named "in.txt", "out.txt" or "ans.txt".
  CheckStream& open(StreamRole role, std::string bytes, std::size_t bytes_per_read) {
    const char* name = role == StreamRole::InputFile    ? "in.txt"
                       : role == StreamRole::OutputFile ? "out.txt"
                                                        : "ans.txt";
    CheckStream& stream = role == StreamRole::InputFile    ? input_stream
                          : role == StreamRole::OutputFile ? output_stream
                                                           : answer_stream;
    fake_.files[name] = {std::move(bytes), std::nullopt, bytes_per_read};
    stream.open(name, role);
    return stream;
  }
  // The report of a read that must report; nothing when it came back.
  static std::optional<KeptReport> report_of(Read read, CheckStream& stream) {
    return checker::report_of([&] { read(stream); });
  }

  FakePlatform fake_;
};

// A file of the output, read by one read until it reports: the values, then the fault.
struct ReadsCase {
  const char* what;
  Read read;
  std::string bytes;
  std::vector<std::string> values;
  std::string fault;  // the comment of the read after the values, UTF-8
};

TEST_F(StreamReadsTest, EachReadGivesItsValuesThenItsFault) {
  const std::string bytes255(255, 'w');
  const std::string zeros255 = std::string(254, '0') + "5";
  const std::vector<ReadsCase> cases = {
      {"64-bit integers",
       int64_read,
       " 0 -0 +17 -17 4294967296 -2147483649 9223372036854775807 -9223372036854775808\r\n"
       "00000000000000000000009223372036854775807\t$7FFFFFFFFFFFFFFF $FFFFFFFFFFFFFFFF "
       "$8000000000000000 -$10 +$aB $00000000000000000001\n",
       {"0", "0", "17", "-17", "4294967296", "-2147483649", "9223372036854775807",
        "-9223372036854775808", "9223372036854775807", "9223372036854775807", "-1",
        "-9223372036854775808", "-16", "171", "1"},
       kEnd},
      {"a 64-bit integer of 255 bytes", int64_read, zeros255, {"5"}, kEnd},
      {"above the 64-bit range",
       int64_read,
       "9223372036854775808",
       {},
       not_int64("9223372036854775808")},
      {"below the 64-bit range",
       int64_read,
       "-9223372036854775809",
       {},
       not_int64("-9223372036854775809")},
      {"17 hex digits", int64_read, "$10000000000000000", {}, not_int64("$10000000000000000")},
      {"a real for an integer", int64_read, "1.5", {}, not_int64("1.5")},
      {"a 64-bit integer of 256 bytes", int64_read, "0" + zeros255, {}, kTooLong},
      {"a 64-bit integer ended by a byte 26",
       int64_read,
       "-5\x1a"
       "7",
       {"-5"},
       kEnd},
      {"words",
       word_read,
       "  ab\tc\xe0"
       "d\r\n1\x0c"
       "2 ",
       {"ab",
        "c\xe0"
        "d",
        "1\x0c"
        "2"},
       kEnd},
      {"a word of 255 bytes", word_read, bytes255 + "\n", {bytes255}, kEnd},
      {"a word of 256 bytes", word_read, bytes255 + "w", {}, kTooLong},
      {"a word ended by a byte 26",
       word_read,
       "ab\x1a"
       "cd",
       {"ab"},
       kEnd},
      {"reals",
       real_read,
       "-2.5e-3 1. .5\r\n+7E2 0.1 -0",
       {"-0.0025", "1", "0.5", "700", "0.1", "-0"},
       kEnd},
      {"a real out of range", real_read, "1e309", {}, not_real("1e309")},
      {"a hex real", real_read, "0x1p3", {}, not_real("0x1p3")},
      {"a decimal comma", real_read, "1,5", {}, not_real("1,5")},
      {"a real ended by a byte 26",
       real_read,
       "1.5\x1a"
       "5",
       {"1.5"},
       kEnd},
      {"lines", line_read, "ab c\n d", {"ab c", " d"}, kEnd},
      {"CR LF lines, one empty", line_read, "a\r\n\r\nb\r\n", {"a", "", "b"}, kEnd},
      {"an empty file has no line", line_read, "", {}, kEnd},
      {"one line end is one empty line", line_read, "\n", {""}, kEnd},
      {"a byte 13 before no line end is the line's",
       line_read,
       "a\rb\r\r\nx\r",
       {"a\rb\r", "x\r"},
       kEnd},
      {"a line ended by a byte 26",
       line_read,
       "ab\x1a"
       "cd\n",
       {"ab"},
       kEnd},
      {"a line of 255 bytes", line_read, bytes255 + "\r\nz", {bytes255, "z"}, kEnd},
      {"a line of 256 bytes", line_read, bytes255 + "w\n", {}, kTooLong},
      {"a line of 255 bytes and a final byte 13", line_read, bytes255 + "\r", {}, kTooLong},
  };
  for (const ReadsCase& row : cases) {
    for (std::size_t per_read : {1u, 2u, 7u, 1u << 20}) {
      SCOPED_TRACE(testing::Message() << row.what << ", " << per_read << " bytes a read");
      CheckStream& stream = open(StreamRole::OutputFile, row.bytes, per_read);
      for (const std::string& value : row.values) ASSERT_EQ(row.read(stream), value);
      EXPECT_EQ(report_of(row.read, stream), kept(Verdict::PresentationError, row.fault));
    }
  }
}

// A read leaves the stream where the next one starts: a token read at the byte that ended the
// token, a line read past its line end.
TEST_F(StreamReadsTest, ReadsFollowOneAnother) {
  CheckStream& stream = open(StreamRole::OutputFile, "12 rest\r\n-1.5 word\nnext", 3);
  EXPECT_EQ(stream.read_int64(), 12);
  EXPECT_EQ(stream.current(), ' ');
  EXPECT_EQ(line_read(stream), " rest");
  EXPECT_EQ(stream.read_real(), -1.5);
  EXPECT_EQ(word_read(stream), "word");
  EXPECT_EQ(line_read(stream), "");
  EXPECT_EQ(line_read(stream), "next");
  EXPECT_TRUE(stream.at_end());
}

// A fault in a jury's file is a checker failure naming the file: one row per fault kind.
TEST_F(StreamReadsTest, FaultsInTheJurysFilesNameTheFile) {
  struct BlameCase {
    Read read;
    StreamRole role;
    std::string bytes;
    std::string comment;
  };
  const std::vector<BlameCase> cases = {
      {int64_read, StreamRole::InputFile, "x", not_int64("x") + " (in.txt)"},
      {real_read, StreamRole::AnswerFile, "1e", not_real("1e") + " (ans.txt)"},
      {word_read, StreamRole::AnswerFile, " \n", kEnd + " (ans.txt)"},
      {word_read, StreamRole::InputFile, std::string(256, 'w'), kTooLong + " (in.txt)"},
      {line_read, StreamRole::InputFile, "", kEnd + " (in.txt)"},
      {line_read, StreamRole::AnswerFile, std::string(256, 'w'), kTooLong + " (ans.txt)"},
  };
  for (const BlameCase& row : cases) {
    SCOPED_TRACE(row.comment);
    CheckStream& stream = open(row.role, row.bytes, 1u << 20);
    EXPECT_EQ(report_of(row.read, stream), kept(Verdict::CheckerFailure, row.comment));
  }
}

}  // namespace
}  // namespace checker
