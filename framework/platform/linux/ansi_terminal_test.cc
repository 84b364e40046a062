/*
 * Checks the pure text and colour helpers behind console output by passing plain values, so no
 * terminal or locale has to be set up. Most tests walk a table of inputs and expected results,
 * with SCOPED_TRACE naming the row that fails. The conversion test instead takes its expected
 * values from iconv, so it needs a system that offers CP866.
 */
#include "framework/platform/linux/ansi_terminal.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "framework/text/cp866.h"

namespace checker {
namespace {

// The palette keeps blue in bit 0 and red in bit 2, ANSI the other way round: 12 is 8 + 4, bright
// red, hence 90 + 1 = 91. 7 gives the terminal's default colour, and 16, past the palette, gives
// no sequence.
TEST(AnsiTerminalTest, PaletteColoursAreAnsiForegrounds) {
  EXPECT_EQ(ansi_foreground(7), "\x1b[39m");
  EXPECT_EQ(ansi_foreground(10), "\x1b[92m");
  EXPECT_EQ(ansi_foreground(11), "\x1b[96m");
  EXPECT_EQ(ansi_foreground(12), "\x1b[91m");
  EXPECT_EQ(ansi_foreground(14), "\x1b[93m");
  EXPECT_EQ(ansi_foreground(1), "\x1b[34m");
  EXPECT_EQ(ansi_foreground(16), "");
}

// Every byte as the system's own conversion gives it, which the table stands in for.
TEST(AnsiTerminalTest, Cp866ToUtf8AsTheSystemConvertsIt) {
  iconv_t converter = iconv_open("UTF-8", "CP866");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));  // NOLINT: iconv's failure value
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    std::string in(1, static_cast<char>(byte));
    // Room to spare for one character; iconv lowers to_left by what it writes, so the resize below
    // leaves just those bytes.
    std::string out(8, '\0');
    char* from = in.data();
    std::size_t from_left = in.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    ASSERT_NE(iconv(converter, &from, &from_left, &to, &to_left), static_cast<std::size_t>(-1));
    out.resize(out.size() - to_left);
    EXPECT_EQ(cp866_to_utf8(in), out);
  }
  iconv_close(converter);
  // The explicit length counts bytes: five CP866 letters and " ok" make 8.
  EXPECT_EQ(cp866_to_utf8(std::string("\x8e\xa1\xab\xae\xac ok", 8)), "Облом ok");
  EXPECT_TRUE(is_utf8("utf8"));
  EXPECT_TRUE(is_utf8("UTF-8"));
  EXPECT_FALSE(is_utf8("KOI8-R"));
}

TEST(AnsiTerminalTest, AsciiOnlyLocalesGetUtf8) {
  EXPECT_EQ(console_charset("ANSI_X3.4-1968"), "UTF-8");
  EXPECT_EQ(console_charset(""), "UTF-8");
  EXPECT_EQ(console_charset("KOI8-R"), "KOI8-R");
}

TEST(AnsiTerminalTest, ColourOnlyWhereTheTerminalShowsIt) {
  struct Case {
    const char* term;
    const char* no_color;
    bool colour;
  };
  // An empty no_color stands for an unset one; any other text, not just "1", turns colour off.
  const std::vector<Case> cases = {
      {"xterm", "", true},          {"linux", "", true},  {"xterm-256color", "", true},
      {"dumb", "", false},          {"", "", false},      {"xterm", "1", false},
      {"xterm", "anything", false}, {"dumb", "1", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.term) + "/" + row.no_color);
    EXPECT_EQ(terminal_shows_colour(row.term, row.no_color), row.colour);
  }
}

TEST(AnsiTerminalTest, C1BytesAreControlsOutsideUtf8AndCodePage866) {
  struct Case {
    const char* charset;
    bool controls;
  };
  // Names match in either case but as a whole: IBM866NAV is not taken for IBM866, and an unknown
  // or empty name counts as having controls.
  const std::vector<Case> cases = {
      {"UTF-8", false},    {"utf-8", false},    {"UTF8", false},      {"utf8", false},
      {"IBM866", false},   {"ibm866", false},   {"CP866", false},     {"cp866", false},
      {"866", false},      {"CSIBM866", false}, {"IBM-866", false},   {"KOI8-R", true},
      {"KOI8-U", true},    {"CP1251", true},    {"ISO-8859-5", true}, {"ISO-8859-1", true},
      {"IBM866NAV", true}, {"UTF-16", true},    {"", true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.charset);
    EXPECT_EQ(c1_bytes_are_controls(row.charset), row.controls);
  }
}

TEST(AnsiTerminalTest, C1BytesBecomeQuestionMarks) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // The third row brackets the range: 0x80 to 0x9f are replaced, their neighbours 0x7f and 0xa0
  // stay.
  const std::vector<Case> cases = {
      {"", ""},
      {"plain", "plain"},
      {"\x7f\x80\x9b\x9f\xa0\xff", "\x7f???\xa0\xff"},
      {"a\x9b[2Jb", "a?[2Jb"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(without_c1_controls(row.text), row.shown);
  }
}

TEST(AnsiTerminalTest, WithoutAConversionOnlyAsciiIsShown) {
  struct Case {
    std::string cp866;
    std::string shown;
  };
  // One question mark per CP866 byte from 0x80 up, so the length is kept.
  const std::vector<Case> cases = {
      {"", ""},
      {"ok 42 $", "ok 42 $"},
      {"\x8d\xa5\xa2\xa5\xe0\xad\xeb\xa9 x", "???????? x"},  // "Неверный x"
      {"\x7f\x80\xb0\xdb\xff", "\x7f????"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.cp866);
    EXPECT_EQ(ascii_only(row.cp866), row.shown);
  }
}

}  // namespace
}  // namespace checker
