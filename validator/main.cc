// cellcheck-validator INPUT ANSWER FEEDBACK_DIR [flags...] < OUTPUT: judges one contestant's cell
// list as an output validator of the open problem-package format. The very same check runs, with
// a package's rules for the jury's answer (a count or a correct list) and its flag grid_corners;
// the protocol differs: the output on standard input, the judge message and its exit codes.
#include <array>
#include <string_view>

#include "cellcheck/cell_check.h"
#include "framework/entry/run.h"
#include "framework/protocols/problem_package/problem_package_protocol.h"
#include "framework/protocols/problem_package/validator_flags.h"

namespace {

constexpr std::string_view kGridCorners = "grid_corners";

void check_for_a_package() {
  const checker::ValidatorFlags flags = checker::read_validator_flags(std::array{kGridCorners});
  cellcheck::run_cell_check_with({cellcheck::AnswerForm::CountOrList, flags.has(kGridCorners)});
}

}  // namespace

int main(int argc, char** argv) {
  checker::run(checker::problem_package_protocol, check_for_a_package, argc, argv);
}
