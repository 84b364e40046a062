// The whole check run in-process on the fake platform over given file contents, with a chosen
// kernel table, and everything a reader of its verdict may look at afterwards: so that every
// table's batches can be held against the general way, pair by pair. No protocol: the report is
// kept as a verdict and a comment. For programs that link the check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
#include "framework/text/cp866.h"
#include "testing/fake_platform.h"
#include "testing/kept_report.h"

namespace checker_test {

struct CheckEnd {
  std::optional<checker::KeptReport> report;  // the verdict and comment the check ended in
  std::uint64_t stopped = 0;                  // where the output stream stood
  std::int32_t last_distance = 0;
  std::size_t group_size = 0;
  cellcheck::CheckFault fault;  // the check's record of what went wrong
  bool operator==(const CheckEnd&) const = default;
};

// A mismatch shows as its fields, the comment in UTF-8.
// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
inline void PrintTo(const CheckEnd& end, std::ostream* out) {
  *out << "{";
  if (end.report) {
    *out << "verdict " << static_cast<int>(end.report->verdict) << ", comment \""
         << checker::cp866_to_utf8(end.report->comment) << "\"";
  } else {
    *out << "no report";
  }
  *out << ", stopped at byte " << end.stopped << ", last distance " << end.last_distance
       << ", group of " << end.group_size << ", fault of kind " << static_cast<int>(end.fault.kind)
       << " after " << end.fault.accepted << " pairs}";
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
// run. Under CELLCHECK_KERNELS, the scalar one and the one a run takes under it, so that a fuzz
// target's time goes to that table alone.
inline std::vector<const cellcheck::KernelTable*> runnable_kernel_tables() {
  std::vector<const cellcheck::KernelTable*> tables = {&cellcheck::scalar_kernels()};
  if (const char* value = std::getenv("CELLCHECK_KERNELS"); value != nullptr && *value != '\0') {
    if (&cellcheck::run_kernels() != tables.front()) tables.push_back(&cellcheck::run_kernels());
    return tables;
  }
  if (const cellcheck::KernelTable* avx2 = cellcheck::avx2_kernels()) tables.push_back(avx2);
  if (const cellcheck::KernelTable* avx512 = cellcheck::avx512_kernels()) tables.push_back(avx512);
  return tables;
}

// The check over the fake's files in.txt, out.txt and ans.txt (a CheckCase's names), opened by
// hand as every protocol opens named files, with the report kept: the streams stay where the
// check's report left them. Under the checker's own rules unless told otherwise.
inline std::optional<checker::KeptReport> cell_check_report(
    const cellcheck::CheckRules& rules = {}) {
  return checker::report_of([&] {
    checker::input_stream.open("in.txt", checker::StreamRole::InputFile);
    checker::output_stream.open("out.txt", checker::StreamRole::OutputFile);
    checker::answer_stream.open("ans.txt", checker::StreamRole::AnswerFile);
    cellcheck::run_cell_check_with(rules);
  });
}

inline CheckEnd check_with(const cellcheck::KernelTable& kernels, const std::string& input,
                           const std::string& output, const std::string& answer,
                           std::size_t per_read, const cellcheck::CheckRules& rules = {}) {
  cellcheck::use_kernels(kernels);
  CheckEnd end;
  {
    checker::FakePlatform fake;
    fake.files["in.txt"] = {input, std::nullopt, per_read};
    fake.files["out.txt"] = {output, std::nullopt, per_read};
    fake.files["ans.txt"] = {answer, std::nullopt, per_read};
    end.report = cell_check_report(rules);
    end.stopped = checker::output_stream.position();
    end.last_distance = cellcheck::check_state.last_distance;
    end.group_size = cellcheck::check_state.equal_group.size();
    end.fault = cellcheck::check_state.fault;
  }
  cellcheck::use_kernels(cellcheck::run_kernels());
  return end;
}

}  // namespace checker_test
