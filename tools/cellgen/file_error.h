// The system's reason for an input file that could not be opened or read, alike on every system.
#pragma once

#include <string>

#include "framework/platform/platform.h"

namespace cellgen {

// The text for a failed open of `name` for reading, as the C library words its cause: what the
// name leads to tells a missing file and a folder apart from a file that may not be read, the
// platform's `failure` a failure of the machine.
std::string open_fault(const std::string& name, checker::Platform::OpenFailure failure);

// The text for a failed read of a file that opened.
std::string read_fault();

}  // namespace cellgen
