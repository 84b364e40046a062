// The generator's command line: `cellgen INPUT OUTPUT ANSWER [options]`, the files in the
// checker's order, the long options read by getopt_long (`--name=value` or `--name value`, a
// unique prefix for the name, anywhere on the line, `--` ending them), its faults told here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tools/cellgen/output_shape.h"

namespace cellgen {

struct Options {
  std::string input;
  std::string output;
  std::string answer;
  Shape shape;
  // Instead of the problem's cells, this many distinct pairs of measure 0.
  std::optional<std::int32_t> one_distance;
};

struct Command {
  enum class Kind { Generate, Help, Version, UsageError };
  Kind kind = Kind::UsageError;
  Options options;    // for Generate
  std::string error;  // for UsageError: one line, without the program's name
};

// Reads the command line: `arguments` as the platform gives them, after the program's name.
// `--help` and `--version` win over anything after them; the first fault ends the reading with a
// usage error.
Command parse_command_line(std::span<const std::string> arguments);

// The text `--help` prints: the synopsis, the options and the exit codes.
const char* help_text();

}  // namespace cellgen
