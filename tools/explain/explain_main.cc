// cellcheck-explain INPUT OUTPUT ANSWER [--svg=FILE] [--around=N] [--validator] [--grid-corners]:
// the checker's verdict on one output, and where and why, for the jury. The very same check runs
// (under the validator's rules where asked); only the delivery of its report differs: the verdict
// and the facts behind it go to standard output in UTF-8, the picture to FILE, and the exit code
// is the checker's without a result file. Every file is read once, by the check; the facts come
// from what that read kept.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cellcheck/cell_check.h"
#include "cellcheck/kernels/kernel_table.h"
#include "framework/entry/run.h"
#include "framework/output/commit_together.h"
#include "framework/output/whole_file_writer.h"
#include "framework/platform/no_destructor.h"
#include "framework/platform/platform.h"
#include "framework/protocols/common/files_being_read.h"
#include "framework/protocols/common/protocol.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/report/report.h"
#include "tools/explain/command_line.h"
#include "tools/explain/explanation.h"
#include "tools/explain/kept_bytes.h"
#include "tools/explain/picture.h"

namespace {

explain::Options options;
explain::KeepingPlatform* keeping = nullptr;

// Text for standard output; a failure to write it (a full disk, a closed pipe) is told on
// standard error, and the run then ends in 4, a failure of the tool: an exit code that names a
// verdict would tell of an explanation nobody could read.
int print(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::perror("cellcheck-explain: cannot write to standard output");
    return 4;
  }
  return 0;
}

// Writes the picture whole or not at all, put in place as the generator's files are: a request to
// end the program that arrives while it is renamed takes effect after, and a run's temporary file
// goes with a request that arrives before.
std::optional<checker::WriteFailure> write_picture(
    const std::string& name, std::string_view bytes,
    std::span<const checker::FileBeingRead> being_read) {
  checker::WholeFileWriter writer(name, being_read);
  checker::WholeFileWriter* const writers[] = {&writer};
  if (writer.write(bytes) && writer.finish() && !checker::commit_together(writers)) {
    return std::nullopt;
  }
  writer.discard();
  return writer.failure();
}

// Where the check's report goes instead of the result file and the console.
[[noreturn]] void deliver_explanation(const checker::Report& report) {
  const explain::Explanation explanation = explain::explain_report(report, options, *keeping);
  // Flushed before the picture, which may go to standard output's own file (--svg=/dev/stdout).
  // Once standard output has failed, nothing more goes to it; the picture is still drawn.
  bool printed = print(explanation.text) == 0;
  if (!options.svg.empty()) {
    if (!explanation.picture) {
      printed = printed && print("picture: none for this verdict\n") == 0;
    } else {
      // Never a file the check read, the output included (by name, identity and links); the
      // streams give their descriptors back first, and the picture is written whole or not at all.
      std::vector<checker::FileBeingRead> being_read =
          checker::close_streams_for_report(checker::start_up().files);
      being_read.push_back(checker::file_being_read(options.output));
      if (const std::optional<checker::WriteFailure> failure =
              write_picture(options.svg, explain::render_svg(*explanation.picture), being_read)) {
        std::fprintf(stderr, "cellcheck-explain: cannot write %s: %s\n", options.svg.c_str(),
                     checker::reason_of(*failure).c_str());
      } else {
        printed = printed && print("picture: " + options.svg + " (" + explanation.picture->caption +
                                   ")\n") == 0;
      }
    }
  }
  if (!printed) checker::end_process(4);
  checker::end_process(checker::result_file_exit_code(report, false));
}

// The tool's own command line: the check's three files and its options. Help, version and a usage
// error are the tool's own, told on standard output or standard error, never a verdict.
checker::StartUp parse_explain_arguments(std::span<const std::string> arguments) {
  const explain::Command command = explain::parse_command_line(arguments);
  switch (command.kind) {
    case explain::Command::Kind::Help:
      checker::end_process(print(explain::help_text()));
    case explain::Command::Kind::Version: {
      // With the kernel table a check run now would use, CELLCHECK_KERNELS as it stands: tests
      // read it to know whether the switch was honoured.
      const std::string version = "cellcheck-explain " CELLCHECK_VERSION "\nkernels: " +
                                  std::string(cellcheck::run_kernels().name) + "\n";
      checker::end_process(print(version));
    }
    case explain::Command::Kind::UsageError:
      std::fprintf(stderr, "cellcheck-explain: %s\n", command.error.c_str());
      checker::end_process(4);  // as the checker's own usage error
    case explain::Command::Kind::Explain:
      break;
  }
  options = command.options;
  checker::StartUp start_up;
  start_up.files = {options.input, options.output, options.answer};
  return start_up;
}

// The checker's streams, opened through a platform that keeps what the check reads: every file is
// read once, by the check, and the facts come from what that read kept.
void open_kept_streams(const checker::StartUp& start_up) {
  // Never destroyed, like the platform it wraps: the exit runs through it while the process ends.
  static checker::NoDestructor<explain::KeepingPlatform> kept(checker::platform());
  keeping = &kept.get();
  checker::install_platform(&kept.get());
  checker::open_named_streams(start_up);
}

// The check under the rules the command line asks for: the checker's own, or where asked the
// problem-package validator's reading of the answer and its check of grid corners.
[[noreturn]] void run_asked_check() {
  cellcheck::run_cell_check_with({options.validator_answer ? cellcheck::AnswerForm::CountOrList
                                                           : cellcheck::AnswerForm::FirstInteger,
                                  options.grid_corners});
}

// The checker's start-up and the check, the report delivered as the explanation. A shortage ends
// in the checker's verdict on it (exit 4), or, where not even that fits, in these words.
const checker::Protocol explain_protocol = {parse_explain_arguments,
                                            open_kept_streams,
                                            deliver_explanation,
                                            {4, "cellcheck-explain: Недостаточно памяти\n"},
                                            false};

}  // namespace

int main(int argc, char** argv) { checker::run(explain_protocol, run_asked_check, argc, argv); }
