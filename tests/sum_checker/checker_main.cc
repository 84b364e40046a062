// sum_checker INPUT OUTPUT ANSWER [RESULT]: the sum check in the checker's own protocol.
#include "framework/entry/run.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "tests/sum_checker/sum_check.h"

int main(int argc, char** argv) {
  checker::run(checker::result_file_protocol, sum_check::run_sum_check, argc, argv);
}
