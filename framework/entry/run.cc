#include "framework/entry/run.h"

#include "framework/platform/memory_shortage.h"
#include "framework/platform/os_platform.h"
#include "framework/protocols/common/run_start.h"

namespace checker {

void run(const Protocol& protocol, Check check, int argc, char** argv) {
  // Before anything of the program's own allocates.
  set_memory_aside(protocol.shortage);
  install_os_platform(argc, argv);
  run_check(protocol, check);
}

}  // namespace checker
