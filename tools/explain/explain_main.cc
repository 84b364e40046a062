// cellcheck-explain INPUT OUTPUT ANSWER [--svg FILE] [--around N]: the checker's verdict on one
// output, and where and why, for the jury. The very same check runs; only the delivery of its
// report differs: the verdict and the facts behind it go to standard output in UTF-8, the picture
// to FILE, and the exit code is the checker's without a result file.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cellcheck/cell_check.h"
#include "framework/output/whole_file_writer.h"
#include "framework/platform/forwarding_platform.h"
#include "framework/platform/memory_shortage.h"
#include "framework/platform/no_destructor.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/protocols/common/files_being_read.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/protocols/result_file/start_check.h"
#include "framework/report/report.h"
#include "tools/explain/explanation.h"
#include "tools/explain/picture.h"

namespace {

constexpr char kUsage[] =
    "usage: cellcheck-explain INPUT OUTPUT ANSWER [--svg FILE] [--around N]\n";

explain::Options options;

// The operating system's platform, with the check's three files as its arguments and no tone:
// the explanation is a report for a person reading it, not a testing system's alarm.
class ExplainPlatform final : public checker::ForwardingPlatform {
 public:
  ExplainPlatform(checker::Platform& os, std::vector<std::string> files)
      : ForwardingPlatform(os), files_(std::move(files)) {}
  std::span<const std::string> arguments() const override { return files_; }
  void sound_tone(int, int) override {}

 private:
  std::vector<std::string> files_;
};

[[noreturn]] void usage_error(const std::string& why) {
  std::fprintf(stderr, "cellcheck-explain: %s\n%s", why.c_str(), kUsage);
  std::exit(4);  // as the checker's own usage error
}

explain::Options parse_options(std::span<char*> args) {
  explain::Options parsed;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--svg" || arg == "--around") {
      if (i + 1 >= args.size()) usage_error(std::string(arg) + " needs a value");
      const std::string_view value = args[++i];
      if (arg == "--svg") {
        parsed.svg = value;
        continue;
      }
      const auto [end, error] = std::from_chars(value.begin(), value.end(), parsed.around);
      if (error != std::errc() || end != value.end() || parsed.around < 0 || parsed.around > 1000) {
        usage_error("--around takes a number from 0 to 1000");
      }
    } else if (arg.starts_with("--")) {
      usage_error("unknown option " + std::string(arg));
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.size() != 3) usage_error("three file names are needed");
  parsed.input = files[0];
  parsed.output = files[1];
  parsed.answer = files[2];
  return parsed;
}

// Where the check's report goes instead of the result file and the console.
[[noreturn]] void deliver_explanation(const checker::Report& report) {
  const explain::Explanation explanation = explain::explain_report(report, options);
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
  (void)checker::prepare_process();
  options = parse_options(std::span(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  checker::install_os_platform(argc, argv);
  static checker::NoDestructor<ExplainPlatform> explaining(
      checker::platform(), std::vector<std::string>{options.input, options.output, options.answer});
  checker::install_platform(&explaining.get());
  checker::install_delivery(deliver_explanation);
  checker::start_check();
  cellcheck::run_cell_check();
}
