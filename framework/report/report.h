// The decision of a report: from a verdict and its comment to exactly what is reported, after
// every restart. Pure and protocol-neutral: a report is a verdict and a comment, and each
// protocol's delivery alone reads from the verdict table what it shows (a name, a colour) and
// turns the verdict into its own codes and bytes.
#pragma once

#include "framework/report/verdict.h"
#include "framework/text/text.h"

namespace checker {

struct Report {
  // As found, always a row of the verdict table: ExtraOutput stays itself, so that a delivery
  // can show it in its own colour while it reports it as a presentation error.
  Verdict verdict = Verdict::CheckerFailure;
  Text comment;
};

// What `verdict` with `comment` becomes: ExtraOutput carries its fixed comment, and a code outside
// the table becomes CheckerFailure "Неизвестный код ???". The trailing-data check that may turn Ok
// into ExtraOutput is the caller's.
Report decide_report(Verdict verdict, const Text& comment);

// The row of the verdict table for a decided report's verdict.
const VerdictStyle& style_of(const Report& report);

// How a decided report is handed on: the delivery of the protocol the program speaks, or another,
// such as a tool that explains the verdict. A delivery ends the process.
using ReportDelivery = void (*)(const Report& report);
void install_delivery(ReportDelivery delivery);
ReportDelivery installed_delivery();

// Hands `report` to the installed delivery. No delivery installed, or one that came back, is a
// programming error: the process is aborted rather than run on with no verdict.
[[noreturn]] void deliver(const Report& report);

}  // namespace checker
