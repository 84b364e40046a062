// A test program over the framework alone: starts like the checker, reads a verdict code and a
// token count from the input file, reads that many integers from the output file, and reports
// the verdict with the comment held in the REPORT_COMMENT environment variable.
#include <cstdlib>

#include "framework/entry/run.h"
#include "framework/input/check_stream.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "framework/report/verdict.h"

namespace {

void report_as_told() {
  using namespace checker;
  const auto verdict = static_cast<Verdict>(input_stream.read_long());
  const std::int32_t count = input_stream.read_long();
  for (std::int32_t i = 0; i < count; ++i) (void)output_stream.read_long();
  const char* comment = std::getenv("REPORT_COMMENT");
  finish_check(verdict, Text(comment != nullptr ? comment : ""));
}

}  // namespace

int main(int argc, char** argv) {
  checker::run(checker::result_file_protocol, report_as_told, argc, argv);
}
