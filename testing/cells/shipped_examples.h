// The shipped examples' table, examples/verdicts.tsv: each example folder with the verdict and
// comment the checker gives it and its exit code. Every test that runs the examples reads it, so
// the examples, the tests and the README's table (checked against it) say one thing.
#pragma once

#include <string>
#include <vector>

namespace checker_test {

struct ShippedExample {
  std::string folder;   // the folder's name under examples/
  std::string verdict;  // the verdict name, UTF-8
  std::string comment;  // UTF-8, exact: a comment may begin with a space
  // Without a result file; it is also the verdict number a result file holds (0 to 4).
  int exit_code = 0;

  // The full path of one of the example's files ("input.txt", "output.txt", "answer.txt").
  std::string file(const char* name) const;
};

// The table's rows in order. A table that cannot be read or has a malformed row throws
// std::runtime_error, which fails the test that asked.
std::vector<ShippedExample> shipped_examples();

}  // namespace checker_test
