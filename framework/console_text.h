// Pure helpers that shape what the checker sends to a terminal.
#pragma once

#include <string>
#include <string_view>

namespace checker {

// The ANSI escape that sets the foreground to a colour of the 16-colour text palette, leaving the
// background alone. Light grey (7) is the terminal's default foreground. Outside 0..15: empty.
std::string ansi_foreground(int palette_colour);

// Replaces every control byte (0..31 and 127) by a visible caret form (^[ for escape, ^? for
// 127), so that bytes from a contestant's file cannot drive the terminal. Other bytes stay.
std::string visible_text(std::string_view cp866_text);

// The character set to convert code page 866 into for a locale whose character set is
// `locale_codeset`: the locale's own, or UTF-8 where the locale names only ASCII or nothing.
std::string console_charset(std::string_view locale_codeset);

}  // namespace checker
