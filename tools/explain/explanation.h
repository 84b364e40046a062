// What the explain tool says about a verdict: the facts behind it, worked out after the check
// from the check's own state, the streams' positions and a second read of the files.
#pragma once

#include <optional>
#include <string>

#include "framework/report/report.h"
#include "tools/explain/picture.h"

namespace explain {

struct Options {
  std::string input, output, answer;
  std::string svg;  // where to write the picture; empty for none
  int around = 0;   // pairs (or, after a presentation error, bytes) to show around the fault
};

struct Explanation {
  std::string text;  // UTF-8 lines: the verdict, the comment, then the facts
  std::optional<Picture> picture;
};

// Explains `report`, which the check has just decided, with the check's state and streams as the
// check left them.
Explanation explain_report(const checker::Report& report, const Options& options);

}  // namespace explain
