// Memory set aside from a program's first statement, so that running out of memory ends in the
// program's own report of the shortage, with its own exit code, and never in an abort.
#pragma once

#include <string_view>

namespace checker {

// How a program ends when a shortage cannot be reported the program's way (no reserve could be
// had at all, or the report itself ran short): these bytes on standard error, then this exit code.
struct ShortageEnd {
  int exit_code;
  std::string_view standard_error;
};

// The first statement of a program's main: sets the reserve aside and has every allocation that
// fails from then on count as a shortage. Until report_shortage_with names the program's report,
// a shortage gives the reserve back, so that the allocation is retried and the start-up can go on
// to where it can report; with nothing left to give back it ends the process by `last_resort`.
void set_memory_aside(ShortageEnd last_resort);

// Ends the process by the last resort. As a program's report of a shortage where it has no other
// (the generator's).
[[noreturn]] void end_short_of_memory();

// How the program reports a shortage; it never returns. Named once the program can report
// (its start-up knows where the report goes): a shortage met before is reported at once, a later
// one when it happens. A shortage met while it reports ends the process by the last resort.
// Without set_memory_aside before, it sets the reserve aside itself (last resort: exit code 1).
using ShortageReport = void (*)();
void report_shortage_with(ShortageReport report);

// Gives the reserve back and reports a shortage. For code that finds an allocation failed by
// itself (a null from malloc or realloc).
[[noreturn]] void report_shortage();

}  // namespace checker
