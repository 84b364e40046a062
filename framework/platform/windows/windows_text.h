// Text conversions of the Windows platform: names cross the seam as UTF-8 and are UTF-16 inside
// the system; comments show them in code page 866, and the console takes UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace checker {

// UTF-8 as UTF-16; a malformed sequence becomes U+FFFD.
std::wstring utf8_to_wide(std::string_view utf8);

// UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string wide_to_utf8(std::wstring_view wide);

// UTF-8 text as code page 866, '?' for every character it lacks (no look-alike stands in).
std::string utf8_to_cp866_or_question(std::string_view utf8);

// Code page 866 text as UTF-16, every byte a character.
std::wstring cp866_to_wide(std::string_view cp866_text);

}  // namespace checker
