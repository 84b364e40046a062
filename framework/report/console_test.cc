#include "framework/report/console.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/fake_platform.h"

namespace checker {
namespace {

TEST(ConsoleTest, ControlBytesBecomeVisible) {
  EXPECT_EQ(visible_text(std::string("a\x1b[2J\x07\x00\x7f\x1f"
                                     "b",
                                     10)),
            "a^[[2J^G^@^?^_b");
  EXPECT_EQ(visible_text("\x8e\xa1 \xff"), "\x8e\xa1 \xff");
}

// The fake records every call it gets, so the transcript shows what the console rules let through.
TEST(ConsoleTest, OnlyChangesOfColourAndSafeTextReachThePlatform) {
  FakePlatform fake;
  Console console(fake);
  console.set_colour(7);  // the colour a prepared console already shows
  console.write("a\x1b");
  console.set_colour(12);
  console.set_colour(12);
  console.write("b");
  console.set_colour(7);
  console.line_end();
  EXPECT_EQ(fake.console, "a^[[12]b[7]\n");
}

}  // namespace
}  // namespace checker
