// The protocol's one record of a run, and how a new run starts it afresh.
#include <optional>
#include <string>

#include "framework/input/new_run.h"
#include "framework/protocols/problem_package/validator_delivery.h"

namespace checker {

std::optional<std::string> feedback_directory;

namespace {
const RunStateReset reset_feedback_directory([] { feedback_directory.reset(); });
}  // namespace

}  // namespace checker
