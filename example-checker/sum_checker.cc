// sum_checker INPUT OUTPUT ANSWER [RESULT]: a checker of another problem on cellcheck's framework.
// The input file holds integers, the output must be one integer, their sum, and the answer file
// holds the jury's sum. Built with AS_PROBLEM_PACKAGE_VALIDATOR defined, the same check is an
// output validator of the open problem-package format:
//   sum_validator INPUT ANSWER FEEDBACK_DIR < OUTPUT
#include <cstdint>

#include "framework/entry/run.h"
#include "framework/input/check_stream.h"
#include "framework/input/finish_check.h"
#include "framework/report/verdict.h"
#include "framework/text/cp866.h"
#include "framework/text/text.h"
#ifdef AS_PROBLEM_PACKAGE_VALIDATOR
#include "framework/protocols/problem_package/problem_package_protocol.h"
#else
#include "framework/protocols/result_file/result_file_protocol.h"
#endif

namespace {

using namespace checker;

// Reads the three streams and ends the run: Ok when the output's integer is the sum, WrongAnswer
// when it is another. The streams charge every fault of form to the right party (a word in the
// output is the contestant's presentation error, one in the input the jury's failure), and
// finish_check rejects anything after an accepted sum.
void check_sum() {
  // In unsigned, where a sum wraps instead of overflowing.
  std::uint64_t sum = 0;
  while (!input_stream.seek_end()) sum += static_cast<std::uint64_t>(input_stream.read_long());
  const auto expected = static_cast<std::int64_t>(sum);
  if (answer_stream.read_long() != expected) {
    // The jury's fault: fail adds the answer file's name to the comment.
    answer_stream.fail(Verdict::CheckerFailure, cp866("Ответ жюри не равен сумме"));
  }
  if (output_stream.read_long() != expected) {
    finish_check(Verdict::WrongAnswer, cp866("Неверная сумма"));
  }
  finish_check(Verdict::Ok, Text());
}

#ifdef AS_PROBLEM_PACKAGE_VALIDATOR
const Protocol& protocol = problem_package_protocol;
#else
const Protocol& protocol = result_file_protocol;
#endif

}  // namespace

int main(int argc, char** argv) { run(protocol, check_sum, argc, argv); }
