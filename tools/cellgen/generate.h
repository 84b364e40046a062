// The generator's run: read the problem as the checker reads it, count its cells, and write the
// output and then the answer, refusing before anything is written what the checker could not
// take.
#pragma once

#include "tools/cellgen/command_line.h"

namespace cellgen {

// The exit status of a run.
enum ExitStatus : int {
  kWritten = 0,      // both files written
  kRejected = 1,     // the checker would reject the input, or could not read the answer
  kUsageError = 2,   // the command line is wrong
  kInputOutput = 3,  // a file could not be read or written
};

// Runs the generator as `options` ask. Faults and warnings go to standard error, one line each;
// nothing is created or changed unless the input is accepted and the count fits the checker. The
// two files are written beside their places and put there only once both are complete: a run
// that fails leaves the files that were there whole, never a new output beside an old answer.
ExitStatus generate(const Options& options);

}  // namespace cellgen
