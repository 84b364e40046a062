// The one entry of every checker program: a program's main is
//
//   int main(int argc, char** argv) { checker::run(checker::result_file_protocol, my_check, argc,
//   argv); }
//
// and the protocol (a value, framework/protocols/common/protocol.h) says the rest.
#pragma once

#include "framework/protocols/common/protocol.h"

namespace checker {

// Runs `check` in `protocol` and ends the process; it never returns. Its first act is the memory
// guard (from here a shortage ends in the protocol's report, or by its shortage ending), then the
// operating system's platform is installed from the command line, and the run goes as run_check
// says: the protocol's delivery, its start-up (a usage error reaches that delivery), the check.
[[noreturn]] void run(const Protocol& protocol, Check check, int argc, char** argv);

}  // namespace checker
