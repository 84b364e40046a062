#include "problem/input_validator/input_rules.h"

#include <array>
#include <cstddef>

#include "cellcheck/cell_distance.h"
#include "tools/cellgen/cell_generator.h"

namespace package_input {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of `token` when it is an integer in its one plain form: "0", or an optional minus
// and digits without a leading zero ("-0", "+1", "01" and "$1" are not). Six digits at most, so
// that the value fits before its range is looked at.
std::optional<std::int32_t> plain_integer(std::string_view token) {
  const bool negative = !token.empty() && token.front() == '-';
  const std::string_view digits = negative ? token.substr(1) : token;
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  if (digits.front() == '0' && (digits.size() > 1 || negative)) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : digits) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// Where a character no line holds shows in a message: printable ASCII as itself, else its code.
std::string shown(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x21 && byte < 0x7f) return std::string("'") + c + "'";
  return "byte " + std::to_string(byte);
}

}  // namespace

std::optional<std::string> input_fault(std::string_view input) {
  std::array<std::int32_t, 5> values{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const char separator = i + 1 < values.size() ? ' ' : '\n';
    const std::size_t end = input.find_first_of(" \n", at);
    if (end == std::string_view::npos) {
      return "the input ends before the " + std::string(kRanges[i].name) +
             "'s end: five integers on one line, ended by a line feed";
    }
    const std::string_view token = input.substr(at, end - at);
    const std::optional<std::int32_t> value = plain_integer(token);
    if (!value) {
      return "the " + std::string(kRanges[i].name) + " \"" + std::string(token) +
             "\" is not an integer written plainly (decimal digits, a minus for a negative, no "
             "leading zero, no plus)";
    }
    if (*value < kRanges[i].low || *value > kRanges[i].high) {
      return "the " + std::string(kRanges[i].name) + " " + std::to_string(*value) + " is outside " +
             std::to_string(kRanges[i].low) + ".." + std::to_string(kRanges[i].high);
    }
    if (input[end] != separator) {
      return "after the " + std::string(kRanges[i].name) + " comes " + shown(input[end]) +
             ", not " + (separator == ' ' ? "one space" : "the line feed that ends the line");
    }
    values[i] = *value;
    at = end + 1;
  }
  if (at != input.size()) {
    return "the line is followed by " + shown(input[at]) + ": the input is one line only";
  }

  const cellcheck::Grid grid = cellcheck::make_grid(values[0], values[1], values[3], values[4]);
  const std::int32_t radius = values[2];
  cellgen::CellStream cells(grid, radius);
  const std::int64_t count = cells.count();
  if (count > kMaxCells) {
    return std::to_string(count) + " cells lie within the radius, more than the " +
           std::to_string(kMaxCells) + " a test may have";
  }
  // The check measures a cell in 32-bit arithmetic that wraps; on these cells it must give the
  // exact distance, or a correct output could be rejected (or a wrong one accepted).
  while (const std::optional<cellgen::MeasuredCell> cell = cells.next()) {
    const std::int32_t measure = cellcheck::cell_distance(grid, cell->x, cell->y);
    if (measure != cell->distance) {
      return "the check measures the cell " + std::to_string(cell->x) + " " +
             std::to_string(cell->y) + " as " + std::to_string(measure) +
             " in 32-bit arithmetic, its true distance is " + std::to_string(cell->distance);
    }
  }
  return std::nullopt;
}

}  // namespace package_input
