// cellgen INPUT OUTPUT ANSWER [options]: the jury's generator. Writes a correct output (every cell
// within the radius, ordered by distance, ties by x then y) and the answer (their number) for an
// input file read as the checker reads it; `cellgen --help` lists the options.
#include <cerrno>
#include <cstdio>

#include "framework/output/whole_file_writer.h"
#include "framework/platform/memory_shortage.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "tools/cellgen/command_line.h"
#include "tools/cellgen/generate.h"

namespace {

// Text for standard output; a failure to write it is an input/output error like any other, and a
// standard output that was closed when cellgen started (the null device holds its place) fails as
// a closed descriptor does.
int print(const char* text, bool output_closed) {
  if (output_closed) errno = EBADF;
  if (output_closed || std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("cellgen: cannot write to standard output");
    return cellgen::kInputOutput;
  }
  return cellgen::kWritten;
}

// A shortage ends the run at once (exit 3), taking the files this run had begun with it: the
// files that were there stay as they were, and no partial file stays beside them.
[[noreturn]] void end_short_of_memory() {
  checker::remove_unfinished_files();
  checker::end_short_of_memory();
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything else: a shortage of memory ends the run as a failure of the machine, exit 3,
  // at once; no closed standard stream can be taken by a file cellgen writes (its warnings would
  // go into it); and a pipe nobody reads or a file size limit makes a write fail, which the
  // writers report, rather than end the run.
  checker::set_memory_aside({cellgen::kInputOutput, "cellgen: out of memory\n"});
  checker::report_shortage_with(end_short_of_memory);
  const checker::StandardStreams closed = checker::prepare_process();
  // The command line, and every file read or written, through the platform, as every program
  // takes them: on Windows the arguments come from the wide command line, so a name outside the
  // ANSI code page reaches the files as it was typed.
  checker::install_os_platform(argc, argv);
  const cellgen::Command command = cellgen::parse_command_line(checker::platform().arguments());
  switch (command.kind) {
    case cellgen::Command::Kind::Help:
      return print(cellgen::help_text(), closed.output);
    case cellgen::Command::Kind::Version:
      return print("cellgen " CELLCHECK_VERSION "\n", closed.output);
    case cellgen::Command::Kind::UsageError:
      std::fprintf(stderr, "cellgen: %s\n", command.error.c_str());
      return cellgen::kUsageError;
    case cellgen::Command::Kind::Generate:
      break;
  }
  return cellgen::generate(command.options);
}
