#include "tools/explain/explanation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "testing/fake_platform.h"
#include "tools/explain/explain_in_process.h"
#include "tools/explain/kept_bytes.h"
#include "tools/explain/token_walk.h"

namespace explain {
namespace {

using checker::FakePlatform;
using explain_test::explain_in_process;

// The span borrows the string's storage; a temporary argument works because KeptBytes::keep copies
// the bytes before the full expression ends.
std::span<const unsigned char> bytes_of(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Lines the explanation must hold, in this order.
void expect_lines(const std::string& text, const std::vector<std::string>& lines) {
  std::size_t from = 0;
  for (const std::string& line : lines) {
    // The newline ties a match to the end of a line but not to its start, so an expected line may
    // be the tail of a longer one.
    const std::size_t at = text.find(line + "\n", from);
    EXPECT_NE(at, std::string::npos) << "missing: " << line << "\n" << text;
    // After a miss the search position stays put, so the later lines are still checked.
    if (at != std::string::npos) from = at + line.size();
  }
}

TEST(KeptBytesTest, KeepsTheFirstBytesUpToItsBound) {
  KeptBytes kept(6);
  kept.keep(bytes_of("1 2 "));
  EXPECT_FALSE(kept.whole());
  EXPECT_FALSE(kept.cut());
  // Four bytes are held, so only "3 " of these five fits under the bound of 6. The next block
  // takes the early return, since bytes before it were already dropped.
  kept.keep(bytes_of("3 4 5"));
  kept.keep(bytes_of("6"));
  kept.mark_end();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.bytes().data()), kept.bytes().size()),
            "1 2 3 ");
  EXPECT_TRUE(kept.cut());
  EXPECT_FALSE(kept.whole());
  KeptBytes all(100);
  all.keep(bytes_of("7 8"));
  all.mark_end();
  EXPECT_TRUE(all.whole());
}

// The walk takes the tokens the checker takes, with their places, and knows where the bytes kept
// end short of the file.
TEST(TokenWalkTest, TokensByTheCheckersGrammar) {
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
    std::vector<std::string> tokens;
    bool unknown;
  };
  const std::string long256(256, '7');
  // The flag `whole` decides whether the end is marked. Without it "22" is withheld, as more
  // digits might follow; byte 26 settles the end by itself, so nothing is unknown there. The
  // 256-byte token is still returned, but the 5 after it is not.
  const std::vector<Case> cases = {
      {"blank-separated", " 1\t-2\r\n$3 ", true, {"1", "-2", "$3"}, false},
      {"a byte 26 ends the data", "1 2\x1a 3", false, {"1", "2"}, false},
      {"the file's end ends the last token", "1 22", true, {"1", "22"}, false},
      {"the kept bytes' end does not", "1 22", false, {"1"}, true},
      {"a token too long ends the walk", "1 " + long256 + " 5", true, {"1", long256}, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    KeptBytes kept(1000);
    kept.keep(bytes_of(row.bytes));
    if (row.whole) kept.mark_end();
    TokenWalk walk(kept);
    std::vector<std::string> tokens;
    while (std::optional<Token> token = walk.next()) tokens.push_back(token->bytes);
    EXPECT_EQ(tokens, row.tokens);
    EXPECT_EQ(walk.unknown(), row.unknown);
  }
  KeptBytes kept(100);
  kept.keep(bytes_of("1\n 22\n\n333"));
  kept.mark_end();
  TokenWalk walk(kept);
  std::vector<std::uint64_t> places;
  while (std::optional<Token> token = walk.next()) {
    places.insert(places.end(), {token->offset, token->end, token->line, token->column});
  }
  EXPECT_EQ(places, (std::vector<std::uint64_t>{0, 1, 1, 1, 3, 5, 2, 2, 7, 10, 4, 1}));
}

// What went wrong comes from the check's record and the stream that failed: a read error in an
// output whose name ends as a jury file's comment would is no fault of the jury's file.
TEST(ExplanationTest, TheFaultIsReadFromTheRecordNotTheComment) {
  FakePlatform fake;
  fake.args = {"in", "x (in)", "ans"};
  fake.files["in"] = {"2 3 3 5 4"};
  fake.files["ans"] = {"3"};
  // The failed stream is the output's but the verdict is not a presentation error, so fault_of
  // gives Other and only the verdict and comment lines are written.
  fake.files["x (in)"] = {"4 3 6 3", 4, 2};
  const explain_test::Explained explained = explain_in_process(fake, Options{});
  EXPECT_EQ(explained.exit_code, 4);
  expect_lines(explained.text, {"verdict: Облом", "comment: Ошибка чтения x (in)"});
  EXPECT_EQ(explained.text.find("file: input"), std::string::npos) << explained.text;
}

// The facts of a fault past the bytes kept come from the check's record; only their places are
// not known.
TEST(ExplanationTest, PastTheBytesKeptTheRecordStillTells) {
  FakePlatform fake;
  fake.files["in"] = {"1 1 10 0 0"};
  fake.files["ans"] = {"4"};
  // The three good pairs take 12 bytes and the fourth starts at byte 112, far past the 16 kept.
  // Its distance 0 after 1 breaks the order.
  fake.files["out"] = {"0 0\n1 0\n0 1\n" + std::string(100, ' ') + "0 0\n", std::nullopt, 7};
  Options options;
  options.svg = "p.svg";
  const explain_test::Explained explained = explain_in_process(fake, options, 16);
  EXPECT_EQ(explained.exit_code, 2);
  expect_lines(explained.text,
               {"comment: Нарушен порядок", "pair: 4",
                "the output is kept as far as its first 16 bytes; the rest of this is not known",
                "cell: 0 0", "distance: 0", "previous distance: 1"});
  ASSERT_TRUE(explained.svg.has_value());
  EXPECT_NE(explained.svg->find("not all pairs are shown"), std::string::npos);
}

// Past the bytes kept nothing is guessed: a fault there gives its byte offset, the facts it
// cannot know say so, and the picture marks nothing of the cells there as missing.
TEST(ExplanationTest, PastTheBytesKeptNothingIsGuessed) {
  struct Case {
    const char* what;
    std::string output, answer;
    std::vector<std::string> lines;
    std::vector<std::string> drawn, not_drawn;  // in the picture's document
  };
  // 2 × 2 cells, the centre (1, 1) inside the cell (0, 0); 16 bytes kept, a pair 4 bytes.
  const std::string far = std::string(40, ' ');
  const std::vector<Case> cases = {
      {"a repeat",
       "0 0\n" + far + "2 0\n2 0\n",
       "4",
       {"pair: 3", "at: byte 51, just past its y (past the bytes kept)",
        "first listed: not known (past the bytes kept)"},
       {"not known (past the bytes kept)"},
       {"#1e88e5"}},
      {"a malformed y",
       "0 0\n" + far + "2 x\n",
       "4",
       {"the output is kept as far as its first 16 bytes; the rest of this is not known",
        "at: byte 47, where the check stopped (past the bytes kept)"},
       {"not known (past the bytes kept)"},
       {"#1e88e5", "read-x"}},
      // The real gap, (0, -2), lies past them; what was kept is whole up to its last pair.
      {"too few",
       "0 0\n2 0\n0 2\n" + far + "-2 0\n",
       "6",
       {"pairs read: 4", "first missing cell: not known (past the bytes kept)"},
       {"not known (past the bytes kept)"},
       {"#1e88e5"}},
      // The pairs kept already pass (0, 0) by: missing, whatever follows.
      {"too few, the gap within the bytes kept",
       "2 0\n0 2\n" + far + "-2 0\n",
       "6",
       {"pairs read: 3", "first missing cell: 0 0, distance 0"},
       {"#1e88e5", "not known (past the bytes kept)"},
       {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    FakePlatform fake;
    fake.files["in"] = {"2 2 10 1 1"};
    fake.files["ans"] = {row.answer};
    fake.files["out"] = {row.output, std::nullopt, 7};
    Options options;
    options.svg = "p.svg";
    const explain_test::Explained explained = explain_in_process(fake, options, 16);
    expect_lines(explained.text, row.lines);
    ASSERT_TRUE(explained.svg.has_value());
    for (const std::string& drawn : row.drawn) {
      EXPECT_NE(explained.svg->find(drawn), std::string::npos) << drawn;
    }
    for (const std::string& absent : row.not_drawn) {
      EXPECT_EQ(explained.svg->find(absent), std::string::npos) << absent;
    }
  }
}

// Every kind of fault: the facts, from one read of each file.
TEST(ExplanationTest, FactsOfEachFault) {
  struct Case {
    const char* what;
    std::string input, output, answer;
    int around;
    std::vector<std::string> lines;
  };
  const std::string grid = "2 3 3 5 4\n";
  const std::vector<Case> cases = {
      {"accepted", grid, "4 3\n6 3\n2 3\n", "3", 0, {"verdict: ok", "pairs: 3, all accepted"}},
      {"out of order",
       grid,
       "6 3\n4 3\n2 3\n",
       "3",
       1,
       {"pair: 2", "at: line 2, column 1, byte 4", "cell: 4 3", "distance: 0",
        "previous distance: 1", "around:", "     1  line 1, column 1, byte 0  6 3  distance 1",
        "  => 2  line 2, column 1, byte 4  4 3  distance 0"}},
      {"repeated",
       grid,
       "4 3 6 3 6 3",
       "3",
       0,
       {"pair: 3", "at: line 1, column 9, byte 8",
        "first listed: pair 2 at line 1, column 5, byte 4"}},
      {"too few",
       grid,
       "4 3\n",
       "3",
       0,
       {"pairs read: 1", "pairs expected: 3", "first missing cell: 4 0, distance 1"}},
      // Of those at distance 1, the lowest: (4, 0) before (2, 3) and (6, 3).
      {"too few, a gap", grid, "4 3\n6 0\n", "3", 0, {"first missing cell: 4 0, distance 1"}},
      {"too few, none missing: the jury's count one too many",
       "1 1 0 0 0",
       "0 0 -1 0 0 -1 -1 -1",
       "5",
       0,
       {"first missing cell: none within the radius"}},
      {"trailing",
       grid,
       "4 3 6 3 2 3\n x",
       "3",
       0,
       {"trailing data at: line 2, column 2, byte 13", "trailing bytes: \"x\""}},
      {"a token too long",
       grid,
       "4 3 " + std::string(300, '9'),
       "3",
       0,
       {"verdict: PE Неверный формат вывода", "at: line 1, column 5, byte 4", "pair: 2, its x"}},
      {"the input's fault",
       "2 3\n3 x",
       "",
       "3",
       0,
       {"file: input in", "at: line 2, column 4, byte 7"}},
      {"the answer's fault",
       grid,
       "",
       "\n\n y",
       0,
       {"file: answer ans", "at: line 3, column 3, byte 4"}},
  };
  for (const Case& row : cases) {
    for (const std::size_t per_read : {static_cast<std::size_t>(-1), std::size_t{1}}) {
      SCOPED_TRACE(testing::Message() << row.what << ", " << per_read << " bytes a read");
      FakePlatform fake;
      fake.files["in"] = {row.input, std::nullopt, per_read};
      fake.files["out"] = {row.output, std::nullopt, per_read};
      fake.files["ans"] = {row.answer, std::nullopt, per_read};
      Options options;
      options.around = row.around;
      const explain_test::Explained explained = explain_in_process(fake, options);
      expect_lines(explained.text, row.lines);
      EXPECT_EQ(explained.opened, 3u) << "each file is opened once, by the check";
    }
  }
}

}  // namespace
}  // namespace explain
