// The problem package's input rules: what every test's input must be. Five integers on one line,
// single spaces between them and a line feed after, each in its plain decimal form and in its
// range; besides, no more than kMaxCells cells within the radius, and for each of them the check's
// 32-bit measure equal to the true distance, so that the check and the geometry agree on every
// correct output and the largest answer stays a few megabytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace package_input {

// The most cells a test may have within its radius: a list of that many pairs is at most
// 14 MB ("-65535 -65535" and a line feed per cell).
inline constexpr std::int64_t kMaxCells = 1'000'000;

// The ranges of the five values, in their order in the input.
struct Range {
  const char* name;
  std::int32_t low;
  std::int32_t high;
};
inline constexpr Range kRanges[5] = {{"cell width", 1, 32767},
                                     {"cell height", 1, 32767},
                                     {"radius", 0, 32767},
                                     {"centre x", -32768, 32767},
                                     {"centre y", -32768, 32767}};

// Why `input` is not a test's input (one line for the jury), or nothing when it is one.
std::optional<std::string> input_fault(std::string_view input);

}  // namespace package_input
