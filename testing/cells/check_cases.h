// The table of whole checks that every program built on the check must agree with, in process on
// the fake platform and end to end: each row the three files and the report they must give. The
// files are named in.txt, out.txt and ans.txt.
#pragma once

#include <vector>

#include "testing/report_bytes.h"

namespace checker_test {

std::vector<CheckCase> whole_check_cases();

}  // namespace checker_test
