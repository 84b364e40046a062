// A run of a check in a protocol, over the installed platform: what a program's entry does once
// the operating system's platform is in place, and what tests do over the fake one.
#pragma once

#include "framework/protocols/common/protocol.h"

namespace checker {

// The run's start-up as its protocol parsed it; empty (no files, no report target) until
// start_run has parsed the arguments. A new run starts it afresh.
const StartUp& start_up();

// Installs the protocol's delivery, prepares the console if the protocol shows one, parses the
// platform's arguments once, reserves the memory for a report of a shortage (from here a shortage
// is reported the protocol's way), reports a usage error through finish_check, and opens the
// streams. Returns with the streams open or ends the run.
void start_run(const Protocol& protocol);

// start_run, then the check. A check that comes back without a verdict is the checker's own
// failure, reported as such rather than left to end with no report.
[[noreturn]] void run_check(const Protocol& protocol, Check check);

}  // namespace checker
