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

}  // namespace checker
