// The whole check run in-process on the fake platform over given file contents, with a chosen
// kernel table, and everything a reader of its verdict may look at afterwards: so that every
// table's batches can be held against the general way, pair by pair. For programs that link the
// check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "cellcheck/cell_check.h"
#include "cellcheck/check_state.h"
#include "cellcheck/kernels/kernel_table.h"
#include "framework/input/check_stream.h"
#include "framework/kernels/pair_scan.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "framework/report/report.h"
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

// A mismatch shows as its fields, the bytes of the texts escaped.
// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
inline void PrintTo(const CheckEnd& end, std::ostream* out) {
  const auto escaped = [](const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 32 && byte < 127 && byte != '\\') {
        text += c;
      } else {
        constexpr char kHex[] = "0123456789abcdef";
        text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      }
    }
    return text;
  };
  *out << "{exit code " << end.exit_code << ", result \"" << escaped(end.result) << "\", console \""
       << escaped(end.console) << "\", stopped at byte " << end.stopped << ", last distance "
       << end.last_distance << ", group of " << end.group_size << ", fault of kind "
       << static_cast<int>(end.fault.kind) << " after " << end.fault.accepted << " pairs}";
}

// A table whose scan takes no pair: the check then reads every pair the general way, one by one,
// as the check is written without kernels. The reference the real tables are held against.
inline std::size_t take_no_pair(std::span<const unsigned char> /*block*/, std::size_t /*at*/,
                                std::size_t /*most*/, checker::PlainPairs& /*pairs*/) {
  return 0;
}
inline const cellcheck::KernelTable& general_way() {
  static constexpr cellcheck::KernelTable kGeneral{
      "general way", take_no_pair, cellcheck::cell_distances_scalar, cellcheck::group_keys_scalar};
  return kGeneral;
}

// The real tables this processor runs: the scalar one, and the AVX2 and AVX-512 ones where they
// run.
inline std::vector<const cellcheck::KernelTable*> runnable_kernel_tables() {
  std::vector<const cellcheck::KernelTable*> tables = {&cellcheck::scalar_kernels()};
  if (const cellcheck::KernelTable* avx2 = cellcheck::avx2_kernels()) tables.push_back(avx2);
  if (const cellcheck::KernelTable* avx512 = cellcheck::avx512_kernels()) tables.push_back(avx512);
  return tables;
}

// Where the output stream stood when the check's report was delivered: the delivery closes it.
inline std::uint64_t& stop_of_last_check() {
  static std::uint64_t stopped = 0;
  return stopped;
}
inline void deliver_noting_the_stop(const checker::Report& report) {
  stop_of_last_check() = checker::output_stream.position();
  checker::deliver_report(report);
}

inline CheckEnd check_with(const cellcheck::KernelTable& kernels, const std::string& input,
                           const std::string& output, const std::string& answer,
                           std::size_t per_read) {
  cellcheck::use_kernels(kernels);
  CheckEnd end;
  {
    checker::FakePlatform fake;
    fake.args = {"in", "out", "ans", "res"};
    fake.files["in"] = {input, std::nullopt, per_read};
    fake.files["out"] = {output, std::nullopt, per_read};
    fake.files["ans"] = {answer, std::nullopt, per_read};
    end.exit_code = checker::exit_code_of([] {
      checker::run_check(checker::result_file_protocol.delivered_by(deliver_noting_the_stop),
                         cellcheck::run_cell_check);
    });
    end.result = fake.written["res"];
    end.console = fake.console;
    end.stopped = stop_of_last_check();
    end.last_distance = cellcheck::check_state.last_distance;
    end.group_size = cellcheck::check_state.equal_group.size();
    end.fault = cellcheck::check_state.fault;
  }
  cellcheck::use_kernels(cellcheck::best_kernels());
  return end;
}

}  // namespace checker_test
