// The table of whole checks that every program built on the check must agree with, in process on
// the fake platform and end to end: each row the three files and the report they must give. The
// files are named in.txt, out.txt and ans.txt.
#pragma once

#include <string>
#include <vector>

#include "testing/report_bytes.h"

namespace checker_test {

std::vector<CheckCase> whole_check_cases();

// A whole check that only a problem package's validator makes: its answer forms and its flags.
struct PackageCheckCase {
  CheckCase check;
  std::vector<std::string> flags = {};  // given after the feedback directory
  // The comment is the judge message's second line byte for byte, not code page 866 text: a
  // token's own UTF-8 is in it.
  bool comment_as_written = false;
};

// The validator's own rows: the answer as a count or a correct list, the flags grid_corners and
// the default validator's, and tokens in UTF-8 or not, with the judge message each gives.
std::vector<PackageCheckCase> package_check_cases();

}  // namespace checker_test
