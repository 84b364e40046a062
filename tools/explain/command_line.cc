#include "tools/explain/command_line.h"

#include <getopt.h>

#include <string_view>
#include <vector>

#include "framework/report/console.h"
#include "tools/options/getopt_faults.h"
#include "tools/options/getopt_words.h"

namespace explain {
namespace {

enum OptionCode : int {
  kOperand = 1,  // getopt_long's code for a file name, as asked for by the leading "-"
  kSvg = 256,
  kAround,
  kValidator,
  kGridCorners,
  kHelp,
  kVersion,
};

const struct option kLongOptions[] = {
    {"svg", required_argument, nullptr, kSvg},
    {"around", required_argument, nullptr, kAround},
    {"validator", no_argument, nullptr, kValidator},
    {"grid-corners", no_argument, nullptr, kGridCorners},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

Command usage_error(std::string why) {
  Command command;
  command.kind = Command::Kind::UsageError;
  command.error = std::move(why) + " (cellcheck-explain --help shows the usage)";
  return command;
}

}  // namespace

const char* help_text() {
  return "usage: cellcheck-explain INPUT OUTPUT ANSWER [options]\n"
         "Runs the checker's own check on OUTPUT and explains its verdict for the jury: the\n"
         "verdict and comment, then where and why, on standard output in UTF-8.\n"
         "\n"
         "  --svg=FILE      also draw the grid near the fault as an SVG picture in FILE\n"
         "  --around=N      show N pairs (after a fault of form, N bytes) on each side of\n"
         "                  the fault (0 to 1000; default 0)\n"
         "  --validator     read ANSWER as cellcheck-validator does: a count or a correct\n"
         "                  list of pairs, whose number is the count\n"
         "  --grid-corners  reject a pair that is no grid corner, as the validator's flag\n"
         "                  grid_corners does\n"
         "  --help          show this text\n"
         "  --version       show the version\n"
         "\n"
         "Exit status: the checker's without a result file: 0 ok, 2 wrong answer,\n"
         "3 presentation error, 4 checker failure (also a usage error).\n";
}

Command parse_command_line(std::span<const std::string> arguments) {
  tool_options::GetoptWords words("cellcheck-explain", arguments);
  const int argc = words.argc();
  char** const argv = words.argv();
  Command command;
  command.kind = Command::Kind::Explain;
  Options& options = command.options;
  std::vector<std::string> files;
  opterr = 0;  // the faults are reported here, in one line each
  optind = 0;  // a scan from the start, with getopt's state reset, however often it is called
  // "-": file names come back in order among the options, whatever POSIXLY_CORRECT says;
  // ":": a missing value is told apart from an unknown option.
  for (int code; (code = getopt_long(argc, argv, "-:", kLongOptions, nullptr)) != -1;) {
    const std::string_view value = optarg != nullptr ? optarg : "";
    switch (code) {
      case kOperand:
        files.emplace_back(value);
        break;
      case kSvg:
        if (value.empty()) return usage_error("--svg needs a file name");
        options.svg = value;
        break;
      case kAround:
        if (const auto n = tool_options::whole_number(value, 0, kMostAround)) {
          options.around = static_cast<int>(*n);
          break;
        }
        return usage_error("--around takes a number from 0 to " + std::to_string(kMostAround) +
                           ", not \"" + checker::visible_text(value) + "\"");
      case kValidator:
        options.validator_answer = true;
        break;
      case kGridCorners:
        options.grid_corners = true;
        break;
      case kHelp:
        command.kind = Command::Kind::Help;
        return command;
      case kVersion:
        command.kind = Command::Kind::Version;
        return command;
      default:
        // The refused word as the user wrote it, its control bytes in caret form.
        return usage_error(checker::visible_text(tool_options::refusal(code, argv, kSvg)));
    }
  }
  // After "--" the rest are file names.
  for (int i = optind; i < argc; ++i) files.emplace_back(argv[i]);
  if (files.size() != 3) {
    return usage_error("three files are needed, INPUT OUTPUT ANSWER, not " +
                       std::to_string(files.size()));
  }
  options.input = files[0];
  options.output = files[1];
  options.answer = files[2];
  return command;
}

}  // namespace explain
