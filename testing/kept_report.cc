/*
 * Keeps the last delivered report in one file-wide slot: the delivery fills it and ends the run,
 * and a new run or the next wrapped body empties it.
 */
#include "testing/kept_report.h"

#include "framework/input/new_run.h"
#include "framework/platform/platform.h"
#include "framework/text/cp866.h"
#include "testing/fake_platform.h"

namespace checker {
namespace {

std::optional<KeptReport> kept;
const RunStateReset forget_kept_report([] { kept.reset(); });

}  // namespace

void PrintTo(const KeptReport& report, std::ostream* out) {
  *out << "{verdict " << static_cast<int>(report.verdict) << ", \"" << cp866_to_utf8(report.comment)
       << "\"}";
}

void keep_report(const Report& report) {
  kept = KeptReport{report.verdict, std::string(report.comment.view())};
  end_process(0);
}

const std::optional<KeptReport>& kept_report() { return kept; }

std::optional<KeptReport> report_of(const std::function<void()>& body) {
  const ReportDelivery before = installed_delivery();
  install_delivery(keep_report);
  // Cleared first, so a body that returns without reporting gives nothing rather than an earlier
  // report.
  kept.reset();
  (void)exit_code_of(body);
  install_delivery(before);
  return kept;
}

}  // namespace checker
