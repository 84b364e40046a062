// Fuzz target: the whole check over arbitrary input, output and answer contents, in-process
// through the fake platform. Every run must end in exactly one verdict: one result file of three
// lines with a code of 0 to 4, the exit code that goes with it, and nothing else on the console.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "cellcheck/cell_check.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "testing/fake_platform.h"

namespace {

[[noreturn]] void broken() { std::abort(); }

}  // namespace

// The first byte gives the input's length, the second the answer's (low bits), the third the
// read size and a read fault; the rest is the output.
// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t input_length = data[0] % 48;
  std::size_t answer_length = data[1] % 16;
  const unsigned fault = data[2];
  std::string rest = bytes.substr(3);
  input_length = std::min(input_length, rest.size());
  const std::string input = rest.substr(0, input_length);
  rest.erase(0, input_length);
  answer_length = std::min(answer_length, rest.size());
  const std::string answer = rest.substr(0, answer_length);
  const std::string output = rest.substr(answer_length);

  checker::FakePlatform fake;
  // Now and then the result file names a file being read, or a file cannot be opened for want
  // of descriptors (taken from the first byte's high values).
  const unsigned twist = data[0] / 48;  // 0 to 5
  const char* const result_name = twist == 3 ? "in" : twist == 4 ? "./ans" : "res";
  fake.args = {"in", "out", "ans", result_name};
  fake.links["./ans"] = "ans";
  if (twist == 5) {
    fake.open_faults[data[1] % 3 == 0   ? "in"
                     : data[1] % 3 == 1 ? "out"
                                        : "ans"] = checker::Platform::OpenFailure::Environment;
  }
  // Small reads put block edges inside tokens; 0 in the low bits reads each file in one block.
  const std::size_t per_read = fault % 8 == 0 ? static_cast<std::size_t>(-1) : fault % 8;
  // Now and then one role fails to read at an offset of 0 to 63 (taken from the unused bits).
  const std::size_t fail_offset = (static_cast<std::size_t>(data[1] >> 4) << 2) | (fault >> 6);
  const std::optional<std::size_t> fail_at =
      (fault & 0x38) == 0x38 ? std::optional<std::size_t>(fail_offset) : std::nullopt;
  const unsigned faulty_role = (fault >> 3) % 3;
  fake.files["in"] = {input, faulty_role == 0 ? fail_at : std::nullopt, per_read};
  fake.files["out"] = {output, faulty_role == 1 ? fail_at : std::nullopt, per_read};
  fake.files["ans"] = {answer, faulty_role == 2 ? fail_at : std::nullopt, per_read};

  const int exit_code = checker::exit_code_of([] {
    checker::start_run(checker::result_file_protocol);
    cellcheck::run_cell_check();
  });
  if (twist == 3 || twist == 4) {
    // Refused, whatever the verdict would have been: nothing written, a checker failure.
    if (!fake.written.empty() || exit_code != 4 || fake.console != "\n") broken();
    if (fake.files["in"].bytes != input || fake.files["ans"].bytes != answer) broken();
    return 0;
  }
  if (fake.written.size() != 1) broken();
  const std::string& result = fake.written["res"];
  const std::string head = ".Quorvex Result Number = ";
  if (result.rfind(head, 0) != 0 || result.size() < head.size() + 1) broken();
  const char code = result[head.size()];
  if (code < '0' || code > '4') broken();
  if (exit_code != (code == '4' ? 4 : 0)) broken();
  if (fake.tones.size() != (code == '4' ? 1u : 0u)) broken();
  if (fake.console != "\n") broken();
  std::size_t lines = 0;
  for (std::size_t at = result.find("\r\n"); at != std::string::npos;
       at = result.find("\r\n", at + 2)) {
    ++lines;
  }
  if (lines < 3 || result.substr(result.size() - 2) != "\r\n") broken();
  return 0;
}
