// A test program over the framework alone: starts like the checker, reads a verdict code and a
// token count from the input file, reads that many integers from the output file, and reports
// the verdict with the comment held in the REPORT_COMMENT environment variable.
#include <cstdlib>

#include "framework/input/check_stream.h"
#include "framework/platform/memory_shortage.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/protocols/result_file/start_check.h"
#include "framework/report/verdict.h"

int main(int argc, char** argv) {
  using namespace checker;
  set_memory_aside({4, "Облом Недостаточно памяти \n"});
  install_os_platform(argc, argv);
  platform().prepare_console();
  start_check();
  const auto verdict = static_cast<Verdict>(input_stream.read_long());
  const std::int32_t count = input_stream.read_long();
  for (std::int32_t i = 0; i < count; ++i) (void)output_stream.read_long();
  const char* comment = std::getenv("REPORT_COMMENT");
  finish_check(verdict, Text(comment != nullptr ? comment : ""));
}
