// How a write failed, for every writer alike: the step and the system's reason.
#pragma once

#include <cstdint>
#include <string>

namespace checker {

struct WriteFailure {
  enum class Step : std::uint8_t {
    Refused,  // the name leads to a file the run reads, which is left untouched
    Create,   // the file could not be created or opened
    Write,    // writing, closing or putting the file in place failed
  };
  Step step = Step::Create;
  // The C library's error number of the failure (ENOSPC, ...); 0 for a refusal.
  int error = 0;
};

// The reason in words: the system's text for the error, or why the file was refused.
std::string reason_of(const WriteFailure& failure);

}  // namespace checker
