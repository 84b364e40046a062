#include "framework/platform/memory_shortage.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace checker {
namespace {

// What a report needs: its texts, the result file's bytes, the console's conversion. A few
// kilobytes; this leaves room to spare.
constexpr std::size_t kReserveBytes = std::size_t{64} << 10;

// From malloc rather than new: a new that failed would call the handler, which has nothing to
// give back yet.
void* reserve = nullptr;
ShortageEnd last_resort{EXIT_FAILURE, "out of memory\n"};
ShortageReport report = nullptr;
bool short_of_memory = false;
bool reporting = false;

void give_reserve_back() {
  std::free(reserve);
  reserve = nullptr;
  short_of_memory = true;
}

[[noreturn]] void report_now() {
  if (reporting || report == nullptr) end_short_of_memory();
  reporting = true;
  report();
  end_short_of_memory();  // a report that came back
}

// The new-handler: called by operator new each time an allocation fails, which it retries when
// the handler returns.
void on_allocation_failure() {
  const bool had_reserve = reserve != nullptr;
  give_reserve_back();
  if (report != nullptr || !had_reserve) report_now();
  // Before the program can report: the reserve's room lets the allocation succeed now, and the
  // shortage is reported as soon as the program names how.
}

}  // namespace

void set_memory_aside(ShortageEnd end) {
  last_resort = end;
  std::set_new_handler(on_allocation_failure);
  if (reserve == nullptr && !short_of_memory) reserve = std::malloc(kReserveBytes);
}

void end_short_of_memory() {
  // Unbuffered, and nothing here allocates.
  std::fwrite(last_resort.standard_error.data(), 1, last_resort.standard_error.size(), stderr);
  std::_Exit(last_resort.exit_code);
}

void report_shortage_with(ShortageReport shortage_report) {
  if (std::get_new_handler() != on_allocation_failure) set_memory_aside(last_resort);
  report = shortage_report;
  if (short_of_memory) report_now();
}

void report_shortage() {
  give_reserve_back();
  report_now();
}

}  // namespace checker
