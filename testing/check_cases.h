// The table of whole checks that every program built on the check must agree with: each row
// the three files and the report they must give. The files are named in.txt, out.txt and ans.txt.
#pragma once

#include <vector>

#include "testing/report_bytes.h"

namespace checker_test {

std::vector<CheckCase> end_to_end_cases();

}  // namespace checker_test
