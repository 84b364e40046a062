// Files made from nothing that only make sense together (the generator's output and its answer),
// put in place as one: all of them new, or all as they were. Two runs on the same names take
// their turns, and a request to end the program that arrives meanwhile takes effect after.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/output/whole_file_writer.h"

namespace checker {

struct CommitTogetherFailure {
  // The writer whose file could not be put in place (its failure() tells why).
  std::size_t failed = 0;
  // Files already put in place that could not be put back: the writer's target holds the new
  // file, and the one that was there is kept under `backup` (empty where none could be kept).
  struct Unrestored {
    std::string target;
    std::string backup;
  };
  std::vector<Unrestored> unrestored;
};

// Puts the finished files of `writers` in place, in order. Each file there is kept under a second
// name first; should a later one fail, those already in place are put back, and a file that
// cannot be is named in the failure. Across the renames, the folders they go to are locked, one
// by one in a fixed order (a folder that cannot be locked is passed over), and requests to end
// the program are held back. Nothing on success, every kept file then removed.
std::optional<CommitTogetherFailure> commit_together(std::span<WholeFileWriter* const> writers);

}  // namespace checker
