// cellcheck-validator INPUT ANSWER FEEDBACK_DIR [ignored...] < OUTPUT: judges one contestant's
// cell list as an output validator of the open problem-package format. The very same check runs;
// only the start (the output on standard input) and the delivery of its report differ.
#include "cellcheck/cell_check.h"
#include "framework/platform/memory_shortage.h"
#include "framework/platform/os_platform.h"
#include "framework/protocols/problem_package/start_validation.h"
#include "framework/protocols/problem_package/validator_delivery.h"
#include "framework/report/report.h"

int main(int argc, char** argv) {
  // Before anything of the program's own allocates: a shortage is a judge error, with its judge
  // message, or, where not even that fits, these words on standard error.
  checker::set_memory_aside({checker::validator_exit::judge_error, "Облом\nНедостаточно памяти\n"});
  checker::install_os_platform(argc, argv);
  // Before start-up: its own usage error is delivered as a judge error too.
  checker::install_delivery(checker::deliver_judge_message);
  checker::start_validation();
  cellcheck::run_cell_check();
}
