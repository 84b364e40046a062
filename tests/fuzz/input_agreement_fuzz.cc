// Fuzz target: the jury's generator and the checker agree on every input file. The checker reads
// the bytes as its input in-process on the fake platform (with an answer of 0 and an empty
// output, so the input alone decides), the generator's reader reads the same bytes: the checker
// accepts exactly when the generator does, with the same five values, and otherwise fails.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "cellcheck/cell_check.h"
#include "cellcheck/check_state.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "testing/fake_platform.h"
#include "tools/cellgen/problem_reader.h"

namespace {

[[noreturn]] void broken() { std::abort(); }

}  // namespace

// The first byte sets the size of every read (0 in its low bits: one read for the whole file);
// the rest is the input file.
// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t per_read = data[0] % 8 == 0 ? static_cast<std::size_t>(-1) : data[0] % 8;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

  checker::FakePlatform fake;
  fake.args = {"in", "out", "ans", "res"};
  fake.files["in"] = {input, std::nullopt, per_read};
  fake.files["out"] = {""};
  fake.files["ans"] = {"0"};
  const int exit_code = checker::exit_code_of([] {
    checker::start_run(checker::result_file_protocol);
    cellcheck::run_cell_check();
  });
  const std::string& result = fake.written["res"];

  std::size_t given = 0;
  const cellgen::ProblemReading reading =
      cellgen::read_problem([&](std::span<unsigned char> block) -> std::optional<std::size_t> {
        const std::size_t count = std::min({per_read, block.size(), input.size() - given});
        std::memcpy(block.data(), input.data() + given, count);
        given += count;
        return count;
      });
  if (reading.read_failed) broken();

  if (reading.problem) {
    const cellgen::Problem& problem = *reading.problem;
    const cellcheck::CheckState& state = cellcheck::check_state;
    if (exit_code != 0 || result.find(" = 0\r\n") == std::string::npos) broken();
    if (problem.radius != state.radius || problem.grid.cell_width != state.grid.cell_width ||
        problem.grid.cell_height != state.grid.cell_height ||
        problem.grid.centre_x != state.grid.centre_x ||
        problem.grid.centre_y != state.grid.centre_y ||
        problem.grid.centre_cell_x != state.grid.centre_cell_x ||
        problem.grid.centre_cell_y != state.grid.centre_cell_y) {
      broken();
    }
  } else if (exit_code != 4 || result.find(" = 4\r\n") == std::string::npos) {
    // The answer and the output are sound, so the failure can only be the input's. (Its comment
    // need not end with the file's name: a long token fills the 255 bytes before it.)
    broken();
  }
  return 0;
}
