#include "tools/cellgen/output_shape.h"

#include <charconv>
#include <string_view>

namespace cellgen {
namespace {

// What a shape writes between tokens must be blanks to the checker's grammar.
static_assert(checker::blank_set.contains(' ') && checker::blank_set.contains('\t') &&
              checker::blank_set.contains('\r') && checker::blank_set.contains('\n'));

void append_token(std::string& line, const Shape& shape, std::int32_t value) {
  line.append(static_cast<std::size_t>(shape.blanks), ' ');
  char digits[16];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  std::string_view text(digits, static_cast<std::size_t>(end - digits));
  // The zeros go between the sign and the digits, and the sign counts toward the width.
  if (text.front() == '-') {
    line.push_back('-');
    text.remove_prefix(1);
  }
  const std::size_t width = static_cast<std::size_t>(shape.zeros);
  const std::size_t used = text.size() + (value < 0 ? 1u : 0u);
  if (width > used) line.append(width - used, '0');
  line.append(text);
}

}  // namespace

void append_pair(std::string& line, const Shape& shape, std::int32_t x, std::int32_t y) {
  append_token(line, shape, x);
  line.push_back(shape.tabs ? '\t' : ' ');
  append_token(line, shape, y);
  line += shape.crlf ? "\r\n" : "\n";
}

}  // namespace cellgen
