// A delivery that keeps the report, for tests of the rooms below the protocols: what a run ends
// in is a verdict and a comment, whatever protocol would deliver it.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "framework/report/report.h"
#include "framework/report/verdict.h"

namespace checker {

// A decided report as kept: the verdict as found (ExtraOutput stays itself) and the comment's
// code page 866 bytes.
struct KeptReport {
  Verdict verdict = Verdict::CheckerFailure;
  std::string comment;
  friend bool operator==(const KeptReport&, const KeptReport&) = default;
};

// A mismatch shows the verdict's number and the comment in UTF-8.
// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const KeptReport& report, std::ostream* out);

// The delivery that keeps `report` and ends the run through the installed platform's exit, with
// code 0 (the fake's exit throws). It closes no stream: a test sees them as the report left them.
// A protocol run keeps its report with `protocol.delivered_by(keep_report)`.
[[noreturn]] void keep_report(const Report& report);

// The report keep_report kept in this run; nothing before (a new run forgets it).
const std::optional<KeptReport>& kept_report();

// Runs `body` with keep_report installed, puts the delivery installed before back, and returns
// the report the body ended in; nothing when it came back without one.
std::optional<KeptReport> report_of(const std::function<void()>& body);

}  // namespace checker
