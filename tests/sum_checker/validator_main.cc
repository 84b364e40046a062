// sum_validator INPUT ANSWER FEEDBACK_DIR < OUTPUT: the sum check as a problem-package validator.
#include "framework/entry/run.h"
#include "framework/protocols/problem_package/problem_package_protocol.h"
#include "tests/sum_checker/sum_check.h"

int main(int argc, char** argv) {
  checker::run(checker::problem_package_protocol, sum_check::run_sum_check, argc, argv);
}
