// sum_validator INPUT ANSWER FEEDBACK_DIR < OUTPUT: the sum check as a problem-package validator.
#include "framework/platform/os_platform.h"
#include "framework/protocols/problem_package/start_validation.h"
#include "framework/protocols/problem_package/validator_delivery.h"
#include "framework/report/report.h"
#include "sum_check.h"

int main(int argc, char** argv) {
  checker::install_os_platform(argc, argv);
  // Before start-up, so that its usage error is delivered as a judge error too.
  checker::install_delivery(checker::deliver_judge_message);
  checker::start_validation();
  sum_check::run_sum_check();
}
