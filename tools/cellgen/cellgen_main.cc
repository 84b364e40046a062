// cellgen INPUT OUTPUT ANSWER [options]: the jury's generator. Writes a correct output (every cell
// within the radius, ordered by distance, ties by x then y) and the answer (their number) for an
// input file read as the checker reads it; `cellgen --help` lists the options.
#include <cstdio>

#include "framework/platform/os_platform.h"
#include "tools/cellgen/command_line.h"
#include "tools/cellgen/generate.h"

namespace {

// Text for standard output; a failure to write it is an input/output error like any other.
int print(const char* text) {
  if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("cellgen: cannot write to standard output");
    return cellgen::kInputOutput;
  }
  return cellgen::kWritten;
}

}  // namespace

int main(int argc, char** argv) {
  // The files are written through the platform, as every program writes them.
  checker::install_os_platform(argc, argv);
  const cellgen::Command command = cellgen::parse_command_line(argc, argv);
  switch (command.kind) {
    case cellgen::Command::Kind::Help:
      return print(cellgen::help_text());
    case cellgen::Command::Kind::Version:
      return print("cellgen " CELLCHECK_VERSION "\n");
    case cellgen::Command::Kind::UsageError:
      std::fprintf(stderr, "cellgen: %s\n", command.error.c_str());
      return cellgen::kUsageError;
    case cellgen::Command::Kind::Generate:
      break;
  }
  return cellgen::generate(command.options);
}
