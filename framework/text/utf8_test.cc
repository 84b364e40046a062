/*
 * Puts byte strings through is_showable_utf8, both well-formed and malformed, along with
 * well-formed characters that are refused because some readers take them as a line's end.
 */
#include "framework/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace checker {
namespace {

TEST(ShowableUtf8Test, WellFormedAndNoLineEndingCharacter) {
  struct Case {
    const char* what;
    std::string bytes;
    bool showable;
  };
  // An overlong form is caught by the value it decodes to: C0 AF gives 0x2F, under the 0x80 that
  // two bytes must reach. C2 85 and C2 A0 decode to 0x85 and 0xA0, on either side of the 0x9F
  // limit. The row with a missing continuation byte ends in "x" so that its length suffices and
  // the byte check itself refuses it.
  const std::vector<Case> cases = {
      {"empty", "", true},
      {"ASCII, a control byte too", "a\x01\x7f", true},
      {"two, three and four bytes", "тест日本\U0001F600", true},
      {"the last code point", "\xF4\x8F\xBF\xBF", true},
      {"past the last code point", "\xF4\x90\x80\x80", false},
      {"cut short", "\xD1", false},
      {"a lone continuation byte", "\x80", false},
      {"a continuation byte missing", "\xE6\x97x", false},
      {"an overlong slash", "\xC0\xAF", false},
      {"an overlong three bytes", "\xE0\x80\xAF", false},
      {"an overlong four bytes", "\xF0\x8F\xBF\xBF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"a lead of five bytes", "\xF8\x88\x80\x80\x80", false},
      {"a C1 control (next line)", "\xC2\x85", false},
      {"the first character past the C1 controls", "\xC2\xA0", true},
      {"the line separator", "\xE2\x80\xA8", false},
      {"the paragraph separator", "\xE2\x80\xA9", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(is_showable_utf8(row.bytes), row.showable);
  }
}

}  // namespace
}  // namespace checker
