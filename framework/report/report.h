// The decision of a report: from a verdict and its comment to exactly what is reported, after
// every restart. Pure and protocol-neutral: each protocol's delivery alone turns a report into its
// exit code and bytes, so every protocol reports the same verdict and comment.
#pragma once

#include "framework/report/verdict.h"
#include "framework/text/text.h"

namespace checker {

struct Report {
  Verdict verdict =
      Verdict::CheckerFailure;  // as reported: Ok to CheckerFailure, never ExtraOutput
  Text name;
  int name_colour = palette::light_red;
  Text comment;
};

// What `verdict` with `comment` becomes: ExtraOutput is reported as PresentationError with its
// fixed comment, and a code outside the table as CheckerFailure "Неизвестный код ???". The
// trailing-data check that may turn Ok into ExtraOutput is the caller's.
Report decide_report(Verdict verdict, const Text& comment);

// The report that replaces any other when the report's own file cannot be created, written or
// closed.
Report report_file_failure_report();

// How a decided report is handed on: the delivery of the protocol the program speaks (its
// start-up installs one), or another, such as a tool that explains the verdict. A delivery ends
// the process.
using ReportDelivery = void (*)(const Report& report);
void install_delivery(ReportDelivery delivery);
ReportDelivery installed_delivery();

// Hands `report` to the installed delivery. No delivery installed, or one that came back, is a
// programming error: the process is aborted rather than run on with no verdict.
[[noreturn]] void deliver(const Report& report);

}  // namespace checker
