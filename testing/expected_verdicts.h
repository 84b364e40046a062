// The verdict table as the protocols must show it: each verdict's name, colour and comment, its
// number in a result file and the exit codes of both protocols. Written out here once, never read
// from the checker's own table, so that a wrong entry there fails the protocols' tests; every
// helper that needs a verdict's name or code (testing/report_bytes.h) reads it from here.
#pragma once

#include <vector>

#include "framework/report/verdict.h"

namespace checker_test {

struct ExpectedVerdict {
  checker::Verdict verdict;  // as a check reports it; also codes outside the table
  checker::Verdict decided;  // what the report's decision makes of it
  const char* name;          // UTF-8
  int colour;                // the name's palette colour on the console
  // The comment the framework gives it in place of the check's (UTF-8); nullptr keeps the check's.
  const char* fixed_comment;
  int result_file_code;       // the number in the result file, and the exit code without one
  int exit_with_result_file;  // the checker's exit code when a result file is named
  bool tone;                  // whether the checker sounds its tone
  int validator_exit;         // the problem-package validator's exit code
};

// Every verdict code of the table in order (0 to 5), then codes outside it.
const std::vector<ExpectedVerdict>& expected_verdicts();

// The row of a verdict of the table.
const ExpectedVerdict& expected(checker::Verdict verdict);

}  // namespace checker_test
