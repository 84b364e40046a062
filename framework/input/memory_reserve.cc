#include "framework/input/memory_reserve.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "framework/input/finish_check.h"
#include "framework/report/verdict.h"

namespace checker {
namespace {

// What a report needs: its texts, the result file's bytes, the console's conversion. A few
// kilobytes; this leaves room to spare.
constexpr std::size_t kReserveBytes = std::size_t{64} << 10;

std::unique_ptr<char[]> reserve;

void on_allocation_failure() { report_out_of_memory(); }

}  // namespace

void reserve_memory_for_report() {
  if (reserve == nullptr) reserve = std::make_unique<char[]>(kReserveBytes);
  std::set_new_handler(on_allocation_failure);
}

void report_out_of_memory() {
  // Once: an allocation that fails while the shortage is being reported throws as usual.
  std::set_new_handler(nullptr);
  reserve.reset();
  finish_check(Verdict::CheckerFailure, cp866("Недостаточно памяти"));
}

}  // namespace checker
