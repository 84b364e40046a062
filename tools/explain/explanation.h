// What the explain tool says about a verdict: the facts behind it, worked out after the check
// from the check's record of its fault, the streams' positions and the bytes the check read.
#pragma once

#include <optional>
#include <string>

#include "framework/report/report.h"
#include "tools/explain/kept_bytes.h"
#include "tools/explain/picture.h"

namespace explain {

struct Options {
  std::string input, output, answer;
  std::string svg;  // where to write the picture; empty for none
  int around = 0;   // pairs (or, after a presentation error, bytes) to show around the fault
  // The check under a problem package validator's rules: the answer a count or a correct list,
  // and with grid_corners every pair a grid corner.
  bool validator_answer = false;
  bool grid_corners = false;
};

struct Explanation {
  std::string text;  // UTF-8 lines: the verdict, the comment, then the facts
  std::optional<Picture> picture;
};

// Explains `report`, which the check has just decided, with the check's record and streams as
// the check left them and the bytes `kept` of its files. Its work is bounded by the pairs the
// check read plus the cells the picture draws.
Explanation explain_report(const checker::Report& report, const Options& options,
                           const KeepingPlatform& kept);

}  // namespace explain
