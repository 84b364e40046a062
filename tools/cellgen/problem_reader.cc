#include "tools/cellgen/problem_reader.h"

#include <array>
#include <limits>
#include <string_view>
#include <vector>

#include "framework/platform/platform.h"
#include "framework/text/integer_syntax.h"
#include "framework/text/token_scan.h"
#include "tools/cellgen/file_error.h"

namespace cellgen {
namespace {

constexpr std::array<const char*, 5> kValueNames = {"cell width", "cell height", "radius",
                                                    "centre x", "centre y"};

// Bytes asked for per read: an input file is a line, but a wrong one may be large.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

// A token as a person can read it on one line: printable ASCII as it is, any other byte as \xNN.
std::string shown(std::string_view token) {
  std::string text;
  for (const char c : token) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      text.push_back(c);
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      text += "\\x";
      text.push_back(kHex[byte >> 4]);
      text.push_back(kHex[byte & 15]);
    }
  }
  return text;
}

ProblemReading rejected(std::string fault) { return {std::nullopt, false, std::move(fault)}; }

// Why a token is not the value `index` names, or nothing when it is one.
std::optional<std::string> value_fault(std::size_t index, std::string_view token,
                                       std::int32_t& value) {
  const std::string what = std::string("the ") + kValueNames[index] + " \"" + shown(token) + "\"";
  const std::optional<std::int32_t> parsed = checker::parse_integer(token);
  if (!parsed) return what + " is not an integer";
  if (*parsed < std::numeric_limits<std::int16_t>::min() ||
      *parsed > std::numeric_limits<std::int16_t>::max()) {
    return what + " is outside -32768..32767";
  }
  value = *parsed;
  return std::nullopt;
}

}  // namespace

ProblemReading read_problem(const ReadBlock& read_block) {
  std::array<std::int32_t, 5> values{};
  // The bytes not yet scanned, from the start of a token that a block's end cut.
  std::vector<unsigned char> held;
  std::size_t at = 0;
  bool last = false;
  for (std::size_t index = 0; index < values.size();) {
    const checker::TokenScan scan = checker::scan_token(held, at, last);
    switch (scan.stop) {
      case checker::TokenStop::Token: {
        const std::string_view token(reinterpret_cast<const char*>(held.data()) + scan.begin,
                                     scan.end - scan.begin);
        if (auto fault = value_fault(index, token, values[index])) return rejected(*fault);
        at = scan.end;
        ++index;
        break;
      }
      case checker::TokenStop::NoToken:
        return rejected("the data ends before the " + std::string(kValueNames[index]) +
                        " (five integers are needed)");
      case checker::TokenStop::TooLong:
        return rejected("the " + std::string(kValueNames[index]) + " is a token of more than " +
                        std::to_string(checker::max_token_bytes) + " bytes");
      case checker::TokenStop::MoreBytes: {
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(scan.begin));
        at = 0;
        const std::size_t kept = held.size();
        held.resize(kept + kBlockSize);
        const std::optional<std::size_t> got =
            read_block(std::span(held).subspan(kept, kBlockSize));
        if (!got) return {std::nullopt, true, "cannot be read"};
        held.resize(kept + *got);
        last = *got == 0;
        break;
      }
    }
  }
  // The checker measures nothing on a grid without cells; it rejects the input as well.
  if (values[0] == 0 || values[1] == 0) return rejected("a cell size of 0 gives no cells");
  return {Problem{cellcheck::make_grid(values[0], values[1], values[3], values[4]), values[2]},
          false, ""};
}

ProblemReading read_problem_file(const std::string& name) {
  // Through the platform, as the checker opens it: on Windows by the name's UTF-16 form, which
  // the C library's narrow names cannot spell outside the ANSI code page.
  const checker::Platform::Opened opened = checker::platform().open_for_reading(name);
  if (opened.file == nullptr) return {std::nullopt, true, open_fault(name, opened.failure)};
  ProblemReading reading = read_problem([&](std::span<unsigned char> block) {
    const checker::ReadResult got = opened.file->read(block);
    return got.failed ? std::optional<std::size_t>() : std::optional<std::size_t>(got.count);
  });
  if (reading.read_failed) reading.fault = read_fault();
  return reading;
}

}  // namespace cellgen
