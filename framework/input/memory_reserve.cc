/*
 * Turns a shortage of memory into a verdict through a handler given to the platform layer.
 */
#include "framework/input/memory_reserve.h"

#include "framework/input/finish_check.h"
#include "framework/platform/memory_shortage.h"
#include "framework/report/verdict.h"

namespace checker {
namespace {

[[noreturn]] void report_memory_shortage() {
  finish_check(Verdict::CheckerFailure, cp866("Недостаточно памяти"));
}

}  // namespace

// Only hands the handler over; finish_check runs later, once a shortage is met.
void reserve_memory_for_report() { report_shortage_with(report_memory_shortage); }

void report_out_of_memory() { report_shortage(); }

}  // namespace checker
