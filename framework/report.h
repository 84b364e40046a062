// The decision of a report: from a verdict and its comment to exactly what is reported, after
// every restart. Pure, so that any delivery (the result file and console of this checker's own
// protocol, or another testing system's) reports the same thing.
#pragma once

#include "framework/text.h"
#include "framework/verdict.h"

namespace checker {

struct Report {
  Verdict verdict =
      Verdict::CheckerFailure;  // as reported: Ok to CheckerFailure, never ExtraOutput
  Text name;
  int name_colour = palette::light_red;
  Text comment;
  int exit_code = 4;
};

// What `verdict` with `comment` becomes: ExtraOutput is reported as PresentationError with its
// fixed comment, and a code outside the table as CheckerFailure "Неизвестный код ???". The exit
// code is 4 for CheckerFailure, else 0 when the verdict is Ok or a result file is named, else the
// verdict's code. The trailing-data check that may turn Ok into ExtraOutput is the caller's.
Report decide_report(Verdict verdict, const Text& comment, bool result_file_named);

// The report that replaces any other when the result file cannot be created, written or closed.
Report result_file_failure_report(bool result_file_named);

// How finish_check hands a decided report on: the checker's own protocol (result file, console,
// exit code) unless a program installs another, such as a tool that explains the verdict. A
// delivery ends the process; one that came back would be a broken delivery, and aborts.
using ReportDelivery = void (*)(const Report& report);
void install_delivery(ReportDelivery delivery);
ReportDelivery installed_delivery();

}  // namespace checker
