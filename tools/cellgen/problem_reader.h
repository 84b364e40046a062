// The generator's reading of an input file, by the checker's own token and integer rules: five
// blank-separated integers in -32768..32767 (cell width, cell height, radius, centre x, centre
// y), nothing read after them, the data ended by a byte 26. Where the checker would end its run
// on a fault, this says why, so the generator accepts exactly the inputs the checker accepts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "cellcheck/cell_distance.h"

namespace cellgen {

// The input file's five values: the grid (its centre cell located) and the radius.
struct Problem {
  cellcheck::Grid grid;
  std::int32_t radius = 0;
};

// What reading an input gave: a problem, or why not.
struct ProblemReading {
  std::optional<Problem> problem;  // set when the input is accepted
  bool read_failed = false;        // the file could not be opened or read: no verdict on it
  std::string fault;               // one line for a person, without the file's name
};

// Fills the front of `block` with the file's next bytes and returns their count, 0 at its end,
// or nothing when the read failed.
using ReadBlock = std::function<std::optional<std::size_t>(std::span<unsigned char> block)>;

// Reads the five values from the bytes `read_block` gives, no further than the fifth value's
// end. Memory stays within a block and a token, however many blanks the file holds.
ProblemReading read_problem(const ReadBlock& read_block);

// Reads the file `name` through the installed platform; a file that cannot be opened or read is
// a read failure with the system's reason.
ProblemReading read_problem_file(const std::string& name);

}  // namespace cellgen
