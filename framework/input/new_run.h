// Starting a run afresh. A run's state lives in global records owned by the rooms that use them:
// the three streams here, each protocol's names, the problem check's record. Each owner registers
// how its record starts afresh, beside the record's definition, so that one call begins a new run
// whatever rooms a program links and no list of another room's globals is kept anywhere. A
// program runs once and needs none of it; a test that runs many checks in one process does.
#pragma once

namespace checker {

// Registers `reset` to run at every start_new_run(). Meant for one static object beside each
// record, in the source that defines the record, so that linking the record links its reset.
class RunStateReset final {
 public:
  explicit RunStateReset(void (*reset)());
};

// Starts every record of a run afresh: the three streams closed (reading as exhausted, naming no
// file) and none failed, then every registered reset, in the order of registration.
void start_new_run();

}  // namespace checker
