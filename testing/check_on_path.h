// The whole check run in-process on the fake platform over given file contents, on a chosen
// scan path, with everything a reader of its verdict may look at afterwards: so that the scalar
// and the vectorised path can be held against each other. For programs that link the check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "cellcheck/cell_check.h"
#include "cellcheck/check_state.h"
#include "framework/input/check_stream.h"
#include "framework/kernels/scan_path.h"
#include "framework/protocols/result_file/start_check.h"
#include "testing/fake_platform.h"

namespace checker_test {

struct CheckEnd {
  int exit_code = 0;
  std::string result;
  std::string console;
  std::uint64_t stopped = 0;  // where the output stream stood
  std::int32_t last_distance = 0;
  std::size_t group_size = 0;
  cellcheck::CheckFault fault;  // the check's record of what went wrong
  bool operator==(const CheckEnd&) const = default;
};

inline CheckEnd check_on_path(checker::ScanPath path, const std::string& input,
                              const std::string& output, const std::string& answer,
                              std::size_t per_read) {
  checker::set_scan_path(path);
  CheckEnd end;
  {
    checker::FakePlatform fake;
    fake.args = {"in", "out", "ans", "res"};
    fake.files["in"] = {input, std::nullopt, per_read};
    fake.files["out"] = {output, std::nullopt, per_read};
    fake.files["ans"] = {answer, std::nullopt, per_read};
    end.exit_code = checker::exit_code_of([] {
      checker::start_check();
      cellcheck::run_cell_check();
    });
    end.result = fake.written["res"];
    end.console = fake.console;
    end.stopped = checker::output_stream.position();
    end.last_distance = cellcheck::check_state.last_distance;
    end.group_size = cellcheck::check_state.equal_group.size();
    end.fault = cellcheck::check_state.fault;
  }
  checker::set_scan_path(checker::ScanPath::Vector);
  return end;
}

}  // namespace checker_test
