// cellcheck INPUT OUTPUT ANSWER [RESULT]: judges one contestant's cell list.
#include "cellcheck/cell_check.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/protocols/result_file/start_check.h"

int main(int argc, char** argv) {
  checker::install_os_platform(argc, argv);
  checker::platform().prepare_console();
  checker::start_check();
  cellcheck::run_cell_check();
}
