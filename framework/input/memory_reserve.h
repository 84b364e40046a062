// The report of a shortage of memory, for a program that reports through finish_check: running
// out of memory is a CheckerFailure "Недостаточно памяти". The memory that report needs is set
// aside from the program's first statement (framework/platform/memory_shortage.h).
#pragma once

namespace checker {

// From now on a shortage, also one met while the program started, is reported as a
// CheckerFailure "Недостаточно памяти" through finish_check. Called by each protocol's start-up
// once it knows where a report goes.
void reserve_memory_for_report();

// Gives the reserve back and reports CheckerFailure "Недостаточно памяти". For code that finds an
// allocation failed by itself (a null from malloc or realloc).
[[noreturn]] void report_out_of_memory();

}  // namespace checker
