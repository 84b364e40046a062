#include "tools/options/getopt_faults.h"

#include <getopt.h>

#include <charconv>

namespace tool_options {
namespace {

// The option getopt_long just refused, as the user wrote it.
std::string refused_option(char** argv) {
  if (optopt != 0 && optopt < 256) return std::string("-") + static_cast<char>(optopt);
  return argv[optind - 1];
}

}  // namespace

std::optional<std::int64_t> whole_number(std::string_view text, std::int64_t low,
                                         std::int64_t high) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
      value > high) {
    return std::nullopt;
  }
  return value;
}

std::string refusal(int code, char** argv, int first_long_option) {
  const std::string refused = refused_option(argv);
  if (code == ':') {
    // C libraries refuse "--help=yes" in different ways: glibc as an option given a value it
    // does not take, MinGW-w64 as a missing value. A missing value has no "=" in its spelling,
    // so the spelling tells the two apart alike everywhere.
    if (refused.find('=') != std::string::npos) return refused + ": the option takes no value";
    return refused + " needs a value";
  }
  // getopt_long sets optopt to the code of a known option given a value it does not take.
  if (optopt >= first_long_option) return refused + ": the option takes no value";
  return "unknown option " + refused;
}

}  // namespace tool_options
