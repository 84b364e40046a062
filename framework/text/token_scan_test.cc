#include "framework/text/token_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "testing/report_bytes.h"

namespace checker {
namespace {

using checker_test::bytes_of;

const char* stop_name(TokenStop stop) {
  switch (stop) {
    case TokenStop::Token:
      return "Token";
    case TokenStop::NoToken:
      return "NoToken";
    case TokenStop::TooLong:
      return "TooLong";
    case TokenStop::MoreBytes:
      return "MoreBytes";
  }
  return "?";
}

struct ScanCase {
  const char* what;
  std::string bytes;
  std::size_t at;
  bool last;
  TokenStop stop;
  std::size_t begin;
  std::size_t end;
};

TEST(TokenScanTest, StopsWhereTheCheckersTokenRulesSay) {
  const std::string long255(255, '7');
  const std::vector<ScanCase> cases = {
      {"a token ended by a blank", "12 34", 0, false, TokenStop::Token, 0, 2},
      {"from the given offset", "12 34 ", 2, false, TokenStop::Token, 3, 5},
      {"every blank is passed", "\t\n\r 5\n", 0, false, TokenStop::Token, 4, 5},
      {"a byte 26 ends a token",
       "12\x1a"
       "34",
       0, false, TokenStop::Token, 0, 2},
      {"the last bytes end a token", "12", 0, true, TokenStop::Token, 0, 2},
      {"form feed is a token byte",
       "1\x0c"
       "2 ",
       0, false, TokenStop::Token, 0, 3},
      {"vertical tab is a token byte",
       "1\x0b"
       "2 ",
       0, false, TokenStop::Token, 0, 3},
      {"high bytes are token bytes", "\xff\x80 ", 0, false, TokenStop::Token, 0, 2},
      {"a NUL is a token byte",
       std::string("1\0"
                   "2 ",
                   4),
       0, false, TokenStop::Token, 0, 3},
      {"255 bytes are a token", long255 + " ", 0, false, TokenStop::Token, 0, 255},
      {"255 bytes at the file's end", long255, 0, true, TokenStop::Token, 0, 255},
      {"256 bytes are too long", long255 + "7 ", 0, false, TokenStop::TooLong, 0, 256},
      {"too long, whatever follows", "  " + long255 + "77", 0, true, TokenStop::TooLong, 2, 258},
      {"too long before the bytes end", long255 + "7", 0, false, TokenStop::TooLong, 0, 256},
      {"no token in an empty file", "", 0, true, TokenStop::NoToken, 0, 0},
      {"no token after blanks", " \r\n", 0, true, TokenStop::NoToken, 3, 3},
      {"no token before a byte 26",
       "  \x1a"
       "5",
       0, false, TokenStop::NoToken, 2, 2},
      {"blanks up to the bytes' end", "   ", 0, false, TokenStop::MoreBytes, 3, 3},
      {"a token up to the bytes' end", " 12", 0, false, TokenStop::MoreBytes, 1, 3},
      {"255 bytes up to the bytes' end", long255, 0, false, TokenStop::MoreBytes, 0, 255},
  };
  for (const ScanCase& row : cases) {
    SCOPED_TRACE(row.what);
    const TokenScan scan = scan_token(bytes_of(row.bytes), row.at, row.last);
    EXPECT_STREQ(stop_name(scan.stop), stop_name(row.stop));
    EXPECT_EQ(scan.begin, row.begin);
    EXPECT_EQ(scan.end, row.end);
  }
}

// Fed in pieces as a reader does, resuming at `begin` with more bytes, the scan finds the tokens
// it finds in the whole file, for every piece size.
TEST(TokenScanTest, PiecesGiveTheTokensOfTheWhole) {
  const std::string file = "  -12\t$ff\r\n" + std::string(255, '0') + " x\x0c  \x1a 9";
  const std::vector<std::string> whole = {"-12", "$ff", std::string(255, '0'), "x\x0c"};
  for (std::size_t piece = 1; piece <= file.size(); ++piece) {
    SCOPED_TRACE(piece);
    std::vector<std::string> tokens;
    std::string held;
    std::size_t fed = 0;
    std::size_t at = 0;
    for (;;) {
      const bool last = fed == file.size();
      const TokenScan scan = scan_token(bytes_of(held), at, last);
      ASSERT_NE(scan.stop, TokenStop::TooLong);
      if (scan.stop == TokenStop::NoToken) break;
      if (scan.stop == TokenStop::Token) {
        tokens.push_back(held.substr(scan.begin, scan.end - scan.begin));
        at = scan.end;
        continue;
      }
      held.erase(0, scan.begin);
      at = 0;
      const std::size_t more = std::min(piece, file.size() - fed);
      held += file.substr(fed, more);
      fed += more;
    }
    EXPECT_EQ(tokens, whole);
  }
}

// The stream's general read_token names its own sets: the same rules over them, a byte 26 still
// ending the data whatever the sets hold.
TEST(TokenScanTest, OtherSetsBeforeAndAfter) {
  const CharSet letters_a_b{'a', 'b'};
  const CharSet comma{','};
  const CharSet with_end{26, ' '};
  const std::vector<ScanCase> cases = {
      {"passes the bytes before", "ab12,3", 0, true, TokenStop::Token, 2, 4},
      {"blanks are token bytes here", "a 1 2,", 0, true, TokenStop::Token, 1, 5},
      {"an ending byte first gives an empty token", ",3", 0, true, TokenStop::Token, 0, 0},
      {"a byte 26 ends the data",
       "ab\x1a"
       "1",
       0, true, TokenStop::NoToken, 2, 2},
  };
  for (const ScanCase& row : cases) {
    SCOPED_TRACE(row.what);
    const TokenScan scan = scan_token(bytes_of(row.bytes), row.at, row.last, letters_a_b, comma);
    EXPECT_STREQ(stop_name(scan.stop), stop_name(row.stop));
    EXPECT_EQ(scan.begin, row.begin);
    EXPECT_EQ(scan.end, row.end);
  }
  const TokenScan ended = scan_token(bytes_of(" \x1a 5"), 0, true, with_end, with_end);
  EXPECT_STREQ(stop_name(ended.stop), stop_name(TokenStop::NoToken));
  EXPECT_EQ(ended.begin, 1u);
}

// From a token's first byte, as a reader that passed the blanks itself asks: the same ends.
TEST(TokenScanTest, FromATokensStartAsTheWholeScan) {
  const std::string long255(255, '7');
  for (const std::string& bytes : {std::string("12 34"), std::string("x\x1a"), long255 + " ",
                                   long255 + "7", long255, std::string("5")}) {
    for (const bool last : {false, true}) {
      SCOPED_TRACE(testing::Message() << bytes.size() << " bytes, last " << last);
      const TokenScan whole = scan_token(bytes_of(bytes), 0, last);
      const TokenScan from = scan_token_from(bytes_of(bytes), 0, last);
      EXPECT_STREQ(stop_name(from.stop), stop_name(whole.stop));
      EXPECT_EQ(from.begin, whole.begin);
      EXPECT_EQ(from.end, whole.end);
    }
  }
}

static_assert(scan_token(std::span<const unsigned char>(), 0, true).stop == TokenStop::NoToken);
static_assert(!spells_blank_set([](unsigned char byte) { return byte == ' '; }));
static_assert(!spells_blank_set([](unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}));

}  // namespace
}  // namespace checker
