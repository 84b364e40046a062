// Fuzz target: the explain tool over arbitrary input, output and answer contents and options
// (--svg, --around, a bound on the bytes kept), in-process through the fake platform, with a
// command line taken through its own parser now and then. Every run must give the checker's own
// exit code, a first line naming the verdict, text a terminal can show, a well-formed picture of
// bounded size, and no second opening of any file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cellcheck/cell_check.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "testing/fake_platform.h"
#include "tools/explain/command_line.h"
#include "tools/explain/explain_in_process.h"

namespace {

[[noreturn]] void broken() { std::abort(); }

// The checker's exit code on the same files, without a result file.
int checker_exit_code(const std::string& input, const std::string& output,
                      const std::string& answer, std::size_t per_read,
                      std::optional<std::size_t> fail_at, unsigned faulty_role) {
  checker::FakePlatform fake;
  fake.args = {"in", "out", "ans"};
  fake.files["in"] = {input, faulty_role == 0 ? fail_at : std::nullopt, per_read};
  fake.files["out"] = {output, faulty_role == 1 ? fail_at : std::nullopt, per_read};
  fake.files["ans"] = {answer, faulty_role == 2 ? fail_at : std::nullopt, per_read};
  return checker::exit_code_of([] {
    checker::start_run(checker::result_file_protocol);
    cellcheck::run_cell_check();
  });
}

// Whether the text holds only what a terminal shows as text: line feeds, and no other control
// byte (the explanation shows the files' bytes in caret form).
bool showable(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\n') || byte == 0x7F;
  });
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// A picture's document: one root with one grid inside, its entities whole, no raw control byte,
// and no more than its window's cells (the cost bound) whatever the files hold.
void check_picture(const std::string& svg) {
  if (svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0) != 0) broken();
  if (svg.size() < 7 || svg.substr(svg.size() - 7) != "</svg>\n") broken();
  if (count_of(svg, "<svg ") != 2 || count_of(svg, "</svg>") != 2) broken();
  if (count_of(svg, "<text ") != count_of(svg, "</text>")) broken();
  for (std::size_t at = svg.find('&'); at != std::string::npos; at = svg.find('&', at + 1)) {
    const std::string rest = svg.substr(at, 6);
    if (rest.rfind("&amp;", 0) != 0 && rest.rfind("&lt;", 0) != 0 && rest.rfind("&gt;", 0) != 0 &&
        rest.rfind("&quot;", 0) != 0 && rest.rfind("&apos;", 0) != 0) {
      broken();
    }
  }
  if (!showable(svg)) broken();
  // The window's 21 × 21 cells, accepted, missing, not read or not known, the numbered ones, the
  // read x's column, the background and the frame, the legend's swatches: a few more than a
  // thousand rectangles at most.
  if (count_of(svg, "<rect ") > 4 * 21 * 21 + 2 * 4 * 21 * 21 + 16) broken();
}

// The line of `text` that starts with `fact`, or "" where none does.
std::string line_of(const std::string& text, const std::string& fact) {
  const std::size_t at = text.rfind("\n" + fact);
  if (at == std::string::npos) return "";
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// Of a run that kept only the first bytes: what it says of the first missing cell and of a
// repeat's first listing is what the whole output tells, or "not known", never a guess.
void check_nothing_guessed(const std::string& cut, const std::string& whole) {
  for (const char* fact : {"first missing cell: ", "first listed: "}) {
    const std::string said = line_of(cut, fact);
    if (said.empty() || said.find("not known") != std::string::npos) continue;
    if (said != line_of(whole, fact)) broken();
  }
}

// The arguments of a command line, after the program's name: the data's bytes split at spaces.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::size_t from = 0;
  while (from <= text.size() && words.size() < 11) {
    const std::size_t end = std::min(text.find(' ', from), text.size());
    words.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return words;
}

// The command-line parser over arbitrary words: an explanation with three files and an --around
// in range, or one line of fault.
void check_command_line(const std::string& text) {
  const explain::Command command = explain::parse_command_line(words_of(text));
  switch (command.kind) {
    case explain::Command::Kind::Explain:
      if (command.options.around < 0 || command.options.around > explain::kMostAround) broken();
      break;
    case explain::Command::Kind::UsageError:
      if (command.error.empty() || command.error.find('\n') != std::string::npos) broken();
      break;
    case explain::Command::Kind::Help:
    case explain::Command::Kind::Version:
      break;
  }
}

}  // namespace

// The first byte gives the input's length, the second the answer's (low bits), the third the
// read size and a read fault, the fourth the options; the rest is the output. With the fourth
// byte's top bit set, the output's first 64 bytes are also read as a command line.
// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t input_length = data[0] % 48;
  std::size_t answer_length = data[1] % 16;
  const unsigned fault = data[2];
  const unsigned choice = data[3];
  std::string rest = bytes.substr(4);
  input_length = std::min(input_length, rest.size());
  const std::string input = rest.substr(0, input_length);
  rest.erase(0, input_length);
  answer_length = std::min(answer_length, rest.size());
  const std::string answer = rest.substr(0, answer_length);
  const std::string output = rest.substr(answer_length);
  if ((choice & 0x80) != 0) check_command_line(output.substr(0, 64));

  // Small reads put block edges inside tokens; now and then one role fails to read at an offset.
  const std::size_t per_read = fault % 8 == 0 ? static_cast<std::size_t>(-1) : fault % 8;
  const std::size_t fail_offset = (static_cast<std::size_t>(data[1] >> 4) << 2) | (fault >> 6);
  const std::optional<std::size_t> fail_at =
      (fault & 0x38) == 0x38 ? std::optional<std::size_t>(fail_offset) : std::nullopt;
  const unsigned faulty_role = (fault >> 3) % 3;

  explain::Options options;
  if ((choice & 1) != 0) options.svg = "p.svg";
  // --around of 0 to 1000, mostly small.
  options.around =
      static_cast<int>((choice & 2) != 0 ? (choice >> 2) & 7u : ((choice >> 2) % 32) * 32);
  options.around = std::min(options.around, explain::kMostAround);
  // Now and then only a few bytes of the output are kept.
  const std::size_t most_output = (choice & 0x40) != 0 ? (choice & 0x3F) : std::size_t{64} << 20;

  const int expected = checker_exit_code(input, output, answer, per_read, fail_at, faulty_role);
  checker::FakePlatform fake;
  fake.files["in"] = {input, faulty_role == 0 ? fail_at : std::nullopt, per_read};
  fake.files["out"] = {output, faulty_role == 1 ? fail_at : std::nullopt, per_read};
  fake.files["ans"] = {answer, faulty_role == 2 ? fail_at : std::nullopt, per_read};
  const explain_test::Explained explained =
      explain_test::explain_in_process(fake, options, most_output);

  if (explained.exit_code != expected) broken();
  if (explained.opened > 3) broken();
  if (explained.text.rfind("verdict: ", 0) != 0) broken();
  const std::size_t first_end = explained.text.find('\n');
  if (first_end == std::string::npos ||
      explained.text.compare(first_end + 1, 9, "comment: ") != 0) {
    broken();
  }
  if (!showable(explained.text)) broken();
  if (explained.svg) {
    if (options.svg.empty()) broken();
    check_picture(*explained.svg);
  }
  if (most_output < output.size()) {
    checker::FakePlatform whole;
    whole.files = fake.files;
    check_nothing_guessed(explained.text, explain_test::explain_in_process(whole, options).text);
  }
  return 0;
}
