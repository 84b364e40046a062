// cellcheck-explain INPUT OUTPUT ANSWER [--svg=FILE] [--around=N]: the checker's verdict on one
// output, and where and why, for the jury. The very same check runs; only the delivery of its
// report differs: the verdict and the facts behind it go to standard output in UTF-8, the picture
// to FILE, and the exit code is the checker's without a result file. Every file is read once, by
// the check; the facts come from what that read kept.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cellcheck/cell_check.h"
#include "framework/output/whole_file_writer.h"
#include "framework/platform/forwarding_platform.h"
#include "framework/platform/memory_shortage.h"
#include "framework/platform/no_destructor.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/protocols/common/files_being_read.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "framework/report/report.h"
#include "tools/explain/command_line.h"
#include "tools/explain/explanation.h"
#include "tools/explain/kept_bytes.h"
#include "tools/explain/picture.h"

namespace {

explain::Options options;
explain::KeepingPlatform* keeping = nullptr;

// The platform that keeps what the check reads, with the check's three files as its arguments
// and no tone: the explanation is a report for a person reading it, not a testing system's alarm.
class ExplainPlatform final : public checker::ForwardingPlatform {
 public:
  ExplainPlatform(checker::Platform& keeping_platform, std::vector<std::string> files)
      : ForwardingPlatform(keeping_platform), files_(std::move(files)) {}
  std::span<const std::string> arguments() const override { return files_; }
  void sound_tone(int, int) override {}

 private:
  std::vector<std::string> files_;
};

// Text for standard output; a failure to write it is told on standard error.
int print(const char* text) {
  if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("cellcheck-explain: cannot write to standard output");
    return 4;
  }
  return 0;
}

// Where the check's report goes instead of the result file and the console.
[[noreturn]] void deliver_explanation(const checker::Report& report) {
  const explain::Explanation explanation = explain::explain_report(report, options, *keeping);
  std::fwrite(explanation.text.data(), 1, explanation.text.size(), stdout);
  if (!options.svg.empty()) {
    if (!explanation.picture) {
      std::printf("picture: none for this verdict\n");
    } else {
      // Never a file the check read, the output included (by name, identity and links); the
      // streams give their descriptors back first, and the picture is written whole or not at all.
      std::vector<checker::FileBeingRead> being_read =
          checker::close_streams_for_report({options.input, options.output, options.answer});
      being_read.push_back(checker::file_being_read(options.output));
      if (const std::optional<checker::WriteFailure> failure = checker::write_whole_file(
              options.svg, explain::render_svg(*explanation.picture), being_read)) {
        std::fprintf(stderr, "cellcheck-explain: cannot write %s: %s\n", options.svg.c_str(),
                     checker::reason_of(*failure).c_str());
      } else {
        std::printf("picture: %s (%s)\n", options.svg.c_str(),
                    explanation.picture->caption.c_str());
      }
    }
  }
  std::fflush(stdout);
  checker::end_process(checker::result_file_exit_code(report, false));
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything of the program's own allocates or opens: a shortage ends in the checker's
  // verdict on it (exit 4), or, where not even that fits, in these words; and no closed standard
  // stream can be taken by a file the tool opens.
  checker::set_memory_aside({4, "cellcheck-explain: Недостаточно памяти\n"});
  checker::install_os_platform(argc, argv);
  const explain::Command command = explain::parse_command_line(checker::platform().arguments());
  switch (command.kind) {
    case explain::Command::Kind::Help:
      return print(explain::help_text());
    case explain::Command::Kind::Version:
      return print("cellcheck-explain " CELLCHECK_VERSION "\n");
    case explain::Command::Kind::UsageError:
      std::fprintf(stderr, "cellcheck-explain: %s\n", command.error.c_str());
      return 4;  // as the checker's own usage error
    case explain::Command::Kind::Explain:
      break;
  }
  options = command.options;
  static checker::NoDestructor<explain::KeepingPlatform> kept(checker::platform());
  keeping = &kept.get();
  static checker::NoDestructor<ExplainPlatform> explaining(
      kept.get(), std::vector<std::string>{options.input, options.output, options.answer});
  checker::install_platform(&explaining.get());
  checker::run_check(checker::result_file_protocol.delivered_by(deliver_explanation),
                     cellcheck::run_cell_check);
}
