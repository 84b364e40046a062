// Fuzz target: the output stream's integer readers (32-bit and 64-bit, by the input's length)
// over arbitrary bytes, held against a plain second reading of the same bytes: split at blanks,
// stop at byte 26, and take each token's value by counting digits rather than by guarding each
// step.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/input/check_stream.h"
#include "framework/report/verdict.h"
#include "testing/fake_platform.h"
#include "testing/kept_report.h"

namespace {

using checker::FakePlatform;

bool is_blank(unsigned char c) { return c == 9 || c == 10 || c == 13 || c == 32; }

// A token as its sign, its base and its significant digits (one 0 for zero); nothing when it is
// not of the integer syntax at all.
struct PlainDigits {
  bool negative = false;
  bool hexadecimal = false;
  std::string digits;
};

std::optional<PlainDigits> plain_digits(const std::string& token) {
  std::size_t i = 0;
  PlainDigits parts;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) parts.negative = token[i++] == '-';
  parts.hexadecimal = i < token.size() && token[i] == '$';
  if (parts.hexadecimal) ++i;
  if (i == token.size()) return std::nullopt;
  parts.digits = token.substr(i);
  for (char c : parts.digits) {
    const bool ok = parts.hexadecimal ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                                      : (c >= '0' && c <= '9');
    if (!ok) return std::nullopt;
  }
  parts.digits.erase(0, std::min(parts.digits.find_first_not_of('0'), parts.digits.size() - 1));
  return parts;
}

// The 32-bit reading, by the value's range.
std::optional<std::int64_t> plain_value(const std::string& token) {
  const std::optional<PlainDigits> parts = plain_digits(token);
  if (!parts || parts->digits.size() > (parts->hexadecimal ? 8u : 10u)) return std::nullopt;
  const std::int64_t magnitude = std::stoll(parts->digits, nullptr, parts->hexadecimal ? 16 : 10);
  if (parts->hexadecimal) {
    const auto pattern = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(parts->negative ? 0u - pattern : pattern);
  }
  const std::int64_t value = parts->negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

// The 64-bit reading: the decimal limits compared as digit strings, the hexadecimal pattern as
// 16 digits at most.
std::optional<std::int64_t> plain_value64(const std::string& token) {
  const std::optional<PlainDigits> parts = plain_digits(token);
  if (!parts || parts->digits.size() > (parts->hexadecimal ? 16u : 19u)) return std::nullopt;
  if (!parts->hexadecimal && parts->digits.size() == 19 &&
      parts->digits > (parts->negative ? "9223372036854775808" : "9223372036854775807")) {
    return std::nullopt;
  }
  const std::uint64_t magnitude = std::stoull(parts->digits, nullptr, parts->hexadecimal ? 16 : 10);
  return static_cast<std::int64_t>(parts->negative ? 0u - magnitude : magnitude);
}

[[noreturn]] void mismatch() { std::abort(); }

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> tokens;
  std::string token;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = data[i];
    if (c == 26) break;
    if (is_blank(c)) {
      if (!token.empty()) tokens.push_back(std::move(token));
      token.clear();
    } else {
      token.push_back(static_cast<char>(c));
    }
  }
  if (!token.empty()) tokens.push_back(token);

  const bool wide = size % 2 == 1;
  const auto expected_value = [wide](const std::string& each) {
    return wide ? plain_value64(each) : plain_value(each);
  };

  FakePlatform fake;
  // One block for all (the usual case of large blocks), or small reads that put block edges
  // inside tokens.
  const std::size_t per_read = size % 3 == 0 ? static_cast<std::size_t>(-1) : size % 13 + 1;
  fake.files["out"] = {bytes, std::nullopt, per_read};
  checker::output_stream.open("out", checker::StreamRole::OutputFile);

  std::size_t read = 0;
  const std::optional<checker::KeptReport> report = checker::report_of([&] {
    for (; read < tokens.size(); ++read) {
      const std::int64_t value =
          wide ? checker::output_stream.read_int64() : checker::output_stream.read_long();
      const std::optional<std::int64_t> expected = expected_value(tokens[read]);
      if (tokens[read].size() > 255 || !expected || *expected != value) mismatch();
    }
    if (!checker::output_stream.seek_end()) mismatch();
    (void)checker::output_stream.read_long();  // no token left: must report
  });
  // Exactly one report, a PresentationError, at the first token that is not an integer (or at
  // the end of data when every token was one).
  if (!report || report->verdict != checker::Verdict::PresentationError) mismatch();
  if (read < tokens.size() && expected_value(tokens[read]) && tokens[read].size() <= 255) {
    mismatch();
  }
  return 0;
}
