// What the jury's tools say of a command line that getopt_long refused, in one set of words, and
// the one reading of an option's number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tool_options {

// The value of an option, or nothing when `text` is not a whole decimal in low..high.
std::optional<std::int64_t> whole_number(std::string_view text, std::int64_t low,
                                         std::int64_t high);

// Why getopt_long refused the option it has just read, in one line that names the option as the
// user wrote it: `code` is what getopt_long returned (':' for a missing value, else '?'), and
// `first_long_option` the code of the program's first long option.
std::string refusal(int code, char** argv, int first_long_option);

}  // namespace tool_options
