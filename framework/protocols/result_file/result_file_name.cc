// The protocol's one record of a run, and how a new run starts it afresh.
#include <string>

#include "framework/input/new_run.h"
#include "framework/protocols/result_file/result_file_delivery.h"

namespace checker {

std::string result_file_name;

namespace {
const RunStateReset reset_result_file_name([] { result_file_name.clear(); });
}  // namespace

}  // namespace checker
