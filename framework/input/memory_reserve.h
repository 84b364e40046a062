// Memory set aside at start-up for the report itself, so that a run that exhausts memory still
// ends in a verdict: running out of memory is a CheckerFailure "Недостаточно памяти".
#pragma once

namespace checker {

// Sets the reserve aside and has every allocation that fails from now on report the shortage.
void reserve_memory_for_report();

// Gives the reserve back and reports CheckerFailure "Недостаточно памяти". For code that finds an
// allocation failed by itself (a null from malloc or realloc).
[[noreturn]] void report_out_of_memory();

}  // namespace checker
