// cellcheck-validator INPUT ANSWER FEEDBACK_DIR [ignored...] < OUTPUT: judges one contestant's
// cell list as an output validator of the open problem-package format. The very same check runs;
// only the protocol differs: the output on standard input, the judge message and its exit codes.
#include "cellcheck/cell_check.h"
#include "framework/entry/run.h"
#include "framework/protocols/problem_package/problem_package_protocol.h"

int main(int argc, char** argv) {
  checker::run(checker::problem_package_protocol, cellcheck::run_cell_check, argc, argv);
}
