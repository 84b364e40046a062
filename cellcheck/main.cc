// cellcheck INPUT OUTPUT ANSWER [RESULT]: judges one contestant's cell list.
#include "cellcheck/cell_check.h"
#include "framework/entry/run.h"
#include "framework/protocols/result_file/result_file_protocol.h"

int main(int argc, char** argv) {
  checker::run(checker::result_file_protocol, cellcheck::run_cell_check, argc, argv);
}
