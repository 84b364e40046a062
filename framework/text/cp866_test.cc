#include "framework/text/cp866.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace checker {
namespace {

TEST(Cp866Test, BackToUtf8) {
  const std::vector<std::string> texts = {"ok", "Облом", "WA Неверный ответ", "Ёё №°",
                                          "PE Слишком большое число (ожидалось целое)"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(cp866_to_utf8(utf8_to_cp866(text)), text);
  }
  // Bytes no message uses still have their characters: box drawing, the no-break space.
  EXPECT_EQ(cp866_to_utf8("\xB0\xC4\xDB\xFF"), "░─█\u00A0");
  EXPECT_EQ(cp866_to_utf8(std::string("\x00\x1b", 2)), std::string("\x00\x1b", 2));
}

}  // namespace
}  // namespace checker
