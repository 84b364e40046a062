// The judgement of a contestant's cell list against the problem and the jury's cell count.
#pragma once

#include <cstdint>

namespace checker {

// Values of the current check, kept for the whole run.
inline std::int32_t radius = 0;
inline std::int32_t expected_count = 0;
inline std::int32_t last_distance = 0;

// Reads the problem from the input stream and the cell count from the answer stream, then walks
// the output pair by pair: enough pairs, distances never decreasing, none beyond the radius,
// none repeated, nothing after the last. Ends the run through finish_check; never returns.
[[noreturn]] void run_cell_check();

}  // namespace checker
