#include "framework/platform/windows/windows_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/cp866.h"

namespace checker {
namespace {

TEST(WindowsTextTest, Utf8AndUtf16RoundTrip) {
  for (const std::string utf8 : {"", "in.txt", "ответ.txt", "ё№", "日本.txt", "😀"}) {
    SCOPED_TRACE(utf8);
    EXPECT_EQ(wide_to_utf8(utf8_to_wide(utf8)), utf8);
  }
  EXPECT_EQ(utf8_to_wide("ок"), std::wstring(L"\u043E\u043A"));
  EXPECT_EQ(utf8_to_wide("😀").size(), 2u) << "a surrogate pair";
}

TEST(WindowsTextTest, NamesShowInCp866WithAQuestionMarkForWhatItLacks) {
  struct Case {
    const char* utf8;
    std::string cp866_text;
  };
  const std::vector<Case> cases = {
      {"in.txt", "in.txt"},
      {"C:\\Contest\\ответ.txt", "C:\\Contest\\" + utf8_to_cp866("ответ") + ".txt"},
      {"ЁЖ№", utf8_to_cp866("ЁЖ№")},
      {"café.txt", "caf?.txt"},  // no look-alike "e" for "é"
      {"日本", "??"},
      {"😀", "?"},  // one character, though two UTF-16 units
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.utf8);
    EXPECT_EQ(utf8_to_cp866_or_question(row.utf8), row.cp866_text);
  }
}

TEST(WindowsTextTest, Cp866BecomesUtf16ByteForByte) {
  EXPECT_EQ(cp866_to_wide(cp866("Облом ok").view()),
            std::wstring(L"\u041E\u0431\u043B\u043E\u043C ok"));
  EXPECT_EQ(cp866_to_wide("\xB0\xC9\xF9\xFF"), std::wstring(L"\u2591\u2554\u2219\u00A0"));
  EXPECT_EQ(cp866_to_wide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

}  // namespace
}  // namespace checker
