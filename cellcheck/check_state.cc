// The check's record of a run, and how a new run starts it afresh.
#include "cellcheck/check_state.h"

#include "framework/input/new_run.h"

namespace cellcheck {

CheckState check_state;

namespace {
// Also gives a large group's table back.
const checker::RunStateReset reset_check_state([] { check_state = CheckState(); });
}  // namespace

}  // namespace cellcheck
