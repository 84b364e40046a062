// The explain tool's command line: `cellcheck-explain INPUT OUTPUT ANSWER [options]`, the files in
// the checker's order, the long options read by getopt_long (`--name=value` or `--name value`, a
// unique prefix for the name, anywhere on the line, `--` ending them), its faults told here.
#pragma once

#include <span>
#include <string>

#include "tools/explain/explanation.h"

namespace explain {

struct Command {
  enum class Kind { Explain, Help, Version, UsageError };
  Kind kind = Kind::UsageError;
  Options options;    // for Explain
  std::string error;  // for UsageError: one line, without the program's name
};

// The most pairs (or bytes) --around takes.
inline constexpr int kMostAround = 1000;

// Reads the command line: `arguments` as the platform gives them, after the program's name.
// `--help` and `--version` win over anything after them; the first fault ends the reading with a
// usage error.
Command parse_command_line(std::span<const std::string> arguments);

// The text `--help` prints: the synopsis, the options and the exit codes.
const char* help_text();

}  // namespace explain
