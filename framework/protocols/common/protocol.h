// A protocol as a value: how a program that speaks it starts (its argument layout, parsed once),
// where its report goes (its delivery) and how it ends when memory runs out before it can report.
// A program is one call, checker::run(protocol, check, argc, argv) (framework/entry/run.h); a
// protocol is a constant of its own room (result_file_protocol, problem_package_protocol).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/platform/memory_shortage.h"
#include "framework/protocols/common/files_being_read.h"
#include "framework/report/report.h"
#include "framework/text/text.h"

namespace checker {

// What start-up found on the command line: the files of the three streams and where the report
// goes. Parsed once; every delivery takes its names from here.
struct StartUp {
  // The arguments do not fit the protocol: the run is reported as a CheckerFailure with this
  // comment, to wherever `report_to` could still say.
  std::optional<Text> usage_error;
  // The streams' files as named; an empty name is a stream that reads no named file (the output
  // on standard input).
  StreamFileNames files;
  // The result file, the feedback folder, or whatever the protocol's delivery writes to; nothing
  // when the command line names none. What an empty name means is the delivery's to say.
  std::optional<std::string> report_to;
  // The words after the protocol's own arguments, which it leaves to the program (a problem
  // package's validator flags); a protocol that takes none leaves this empty.
  std::vector<std::string> flags;
};

struct Protocol {
  // The argument layout: the program's arguments (without its own name) to a StartUp.
  StartUp (*parse)(std::span<const std::string> arguments);
  // Opens the three streams from what parse found, in the protocol's order, so that one file is
  // never mistaken for another. Returns with the streams open or ends the run through
  // finish_check.
  void (*open_streams)(const StartUp& start_up);
  // Turns a decided report into the protocol's bytes and exit code; it ends the process.
  ReportDelivery deliver;
  // How the program ends when a shortage of memory cannot be reported the protocol's way.
  ShortageEnd shortage;
  // Whether the protocol shows its report on the console, which is then prepared before
  // anything is reported.
  bool uses_console = false;

  // The same protocol with its report delivered another way (a tool that explains the verdict,
  // a test that keeps the report).
  Protocol delivered_by(ReportDelivery other) const {
    Protocol changed = *this;
    changed.deliver = other;
    return changed;
  }
};

// What a check is: reads the streams and ends in finish_check.
using Check = void (*)();

// Opens the three streams of `files` as named, input first, then the output, then the answer: a
// missing output file is reported before the answer file is looked at.
void open_named_streams(const StartUp& start_up);

}  // namespace checker
