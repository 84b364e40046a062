#include "tools/cellgen/command_line.h"

#include <getopt.h>

#include <string_view>
#include <vector>

#include "tools/options/getopt_faults.h"
#include "tools/options/getopt_words.h"

namespace cellgen {
namespace {

enum OptionCode : int {
  kOperand = 1,  // getopt_long's code for a file name, as asked for by the leading "-"
  kCrlf = 256,
  kTabs,
  kBlanks,
  kZeros,
  kOneDistance,
  kHelp,
  kVersion,
};

const struct option kLongOptions[] = {
    {"crlf", no_argument, nullptr, kCrlf},
    {"tabs", no_argument, nullptr, kTabs},
    {"blanks", required_argument, nullptr, kBlanks},
    {"zeros", required_argument, nullptr, kZeros},
    {"one-distance", required_argument, nullptr, kOneDistance},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

Command usage_error(std::string why) {
  Command command;
  command.kind = Command::Kind::UsageError;
  command.error = std::move(why) + " (cellgen --help shows the usage)";
  return command;
}

}  // namespace

const char* help_text() {
  return "usage: cellgen INPUT OUTPUT ANSWER [options]\n"
         "Writes a correct OUTPUT (every cell within the radius, by distance, ties by x then y)\n"
         "and the ANSWER (their number) for the problem in INPUT, read as the checker reads it.\n"
         "\n"
         "  --crlf            end lines with CR LF\n"
         "  --tabs            separate x and y by a tab\n"
         "  --blanks=N        put N spaces before each token (0 to 1048576)\n"
         "  --zeros=W         pad every token with leading zeros to W bytes (0 to 255)\n"
         "  --one-distance=N  instead of the problem's cells, N distinct pairs of measure 0\n"
         "  --help            show this text\n"
         "  --version         show the version\n"
         "\n"
         "Exit status: 0 written, 1 input rejected, 2 usage error, 3 input/output error.\n";
}

Command parse_command_line(std::span<const std::string> arguments) {
  tool_options::GetoptWords words("cellgen", arguments);
  const int argc = words.argc();
  char** const argv = words.argv();
  Command command;
  command.kind = Command::Kind::Generate;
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
      case kCrlf:
        options.shape.crlf = true;
        break;
      case kTabs:
        options.shape.tabs = true;
        break;
      case kBlanks:
        if (const auto n = tool_options::whole_number(value, 0, 1 << 20)) {
          options.shape.blanks = static_cast<int>(*n);
          break;
        }
        return usage_error("--blanks takes a number from 0 to 1048576, not \"" +
                           std::string(value) + "\"");
      case kZeros:
        if (const auto n = tool_options::whole_number(value, 0, kMaxZeros)) {
          options.shape.zeros = static_cast<int>(*n);
          break;
        }
        return usage_error("--zeros takes a number from 0 to 255, not \"" + std::string(value) +
                           "\"");
      case kOneDistance:
        if (const auto n = tool_options::whole_number(value, 0, INT32_MAX)) {
          options.one_distance = static_cast<std::int32_t>(*n);
          break;
        }
        return usage_error("--one-distance takes a number from 0 to 2147483647, not \"" +
                           std::string(value) + "\"");
      case kHelp:
        command.kind = Command::Kind::Help;
        return command;
      case kVersion:
        command.kind = Command::Kind::Version;
        return command;
      default:
        return usage_error(tool_options::refusal(code, argv, kCrlf));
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

}  // namespace cellgen
