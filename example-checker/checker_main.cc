// sum_checker INPUT OUTPUT ANSWER [RESULT]: the sum check in the checker's own protocol.
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/protocols/result_file/start_check.h"
#include "sum_check.h"

int main(int argc, char** argv) {
  checker::install_os_platform(argc, argv);
  checker::platform().prepare_console();
  checker::start_check();
  sum_check::run_sum_check();
}
