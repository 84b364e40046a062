// Pure helpers for a terminal of the POSIX platform: its colour escapes and character set.
#pragma once

#include <string>
#include <string_view>

namespace checker {

// The ANSI escape that sets the foreground to a colour of the 16-colour text palette, leaving the
// background alone. Light grey (7) is the terminal's default foreground. Outside 0..15: empty.
std::string ansi_foreground(int palette_colour);

// The character set to convert code page 866 into for a locale whose character set is
// `locale_codeset`: the locale's own, or UTF-8 where the locale names only ASCII or nothing.
std::string console_charset(std::string_view locale_codeset);

// Whether a terminal shows colour escapes, from the environment's TERM and NO_COLOR (empty when
// unset): not where TERM is empty or "dumb", whose escapes would show as litter, nor where
// NO_COLOR is set to anything but empty, the user's wish.
bool terminal_shows_colour(std::string_view term, std::string_view no_color);

// Whether bytes 0x80..0x9F of text in `charset` can reach an 8-bit terminal as C1 controls (0x9B
// is CSI): in every charset but UTF-8, where they only continue a character, and code page 866,
// where they are letters. Case, '-' and '_' do not count in the name ("utf8", "CP866", "866").
bool c1_bytes_are_controls(std::string_view charset);

// `text` with every byte 0x80..0x9F shown as '?'.
std::string without_c1_controls(std::string text);

// Whether `charset` names UTF-8 (case, '-' and '_' not counting).
bool is_utf8(std::string_view charset);

// Code page 866 text as ASCII, every other byte '?': what a console shows when no conversion to
// its character set can be had, rather than raw code page 866 that it would take for its own.
std::string ascii_only(std::string_view cp866_text);

}  // namespace checker
