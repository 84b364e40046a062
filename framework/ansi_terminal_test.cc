#include "framework/ansi_terminal.h"

#include <gtest/gtest.h>

namespace checker {
namespace {

TEST(AnsiTerminalTest, PaletteColoursAreAnsiForegrounds) {
  EXPECT_EQ(ansi_foreground(7), "\x1b[39m");
  EXPECT_EQ(ansi_foreground(10), "\x1b[92m");
  EXPECT_EQ(ansi_foreground(11), "\x1b[96m");
  EXPECT_EQ(ansi_foreground(12), "\x1b[91m");
  EXPECT_EQ(ansi_foreground(14), "\x1b[93m");
  EXPECT_EQ(ansi_foreground(1), "\x1b[34m");
  EXPECT_EQ(ansi_foreground(16), "");
}

TEST(AnsiTerminalTest, AsciiOnlyLocalesGetUtf8) {
  EXPECT_EQ(console_charset("ANSI_X3.4-1968"), "UTF-8");
  EXPECT_EQ(console_charset(""), "UTF-8");
  EXPECT_EQ(console_charset("KOI8-R"), "KOI8-R");
}

}  // namespace
}  // namespace checker
