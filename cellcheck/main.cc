// cellcheck INPUT OUTPUT ANSWER [RESULT]: judges one contestant's cell list.
#include "cellcheck/cell_check.h"
#include "framework/platform/memory_shortage.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/protocols/result_file/start_check.h"

int main(int argc, char** argv) {
  // Before anything of the program's own allocates: a shortage ends in the verdict (exit 4),
  // or, where not even that fits, in these words.
  checker::set_memory_aside({4, "Облом Недостаточно памяти \n"});
  checker::install_os_platform(argc, argv);
  checker::platform().prepare_console();
  checker::start_check();
  cellcheck::run_cell_check();
}
