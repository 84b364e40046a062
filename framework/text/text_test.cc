/*
 * Checks that the verbatim marks of a Text keep to their bytes through joining and cutting. The
 * table compares the runs themselves, because equality of two texts looks at bytes only and would
 * miss a lost or shifted mark.
 */
#include "framework/text/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace checker {
namespace {

using Runs = std::vector<Text::Run>;

// Copies the runs into a vector, since std::span has no operator== to compare with.
Runs runs_of(const Text& text) {
  return {text.verbatim_runs().begin(), text.verbatim_runs().end()};
}

// A run stays on its bytes as texts are joined, and is cut with them at 255 bytes.
TEST(TextTest, VerbatimRunsFollowTheirBytes) {
  struct Case {
    const char* what;
    Text text;
    Runs runs;
  };
  const Text token = Text::verbatim("tok");
  // In the joined row four plain bytes put "tok" at [4, 7), and three more put "a.txt" at [10,
  // 15). After 253 bytes only two of the token's three fit, hence {253, 255}. Runs that touch are
  // not merged.
  const std::vector<Case> cases = {
      {"plain text", Text("abc") + Text(cp866("ок")), {}},
      {"a verbatim text", token, {{0, 3}}},
      {"an empty verbatim text marks nothing", Text::verbatim(""), {}},
      {"joined after plain text",
       Text("PE \"") + token + Text("\" (") + Text::verbatim("a.txt") + Text(")"),
       {{4, 7}, {10, 15}}},
      {"cut at the end", Text(std::string(253, 'x')) + token, {{253, 255}}},
      {"cut away", Text(std::string(255, 'x')) + token, {}},
      {"a fifth run is kept plain",
       token + token + token + token + token,
       {{0, 3}, {3, 6}, {6, 9}, {9, 12}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(runs_of(row.text), row.runs);
  }
  EXPECT_EQ(Text::verbatim("tok"), Text("tok")) << "a mark is no part of the bytes";
}

}  // namespace
}  // namespace checker
