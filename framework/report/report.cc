#include "framework/report/report.h"

#include <cstdlib>

namespace checker {
namespace {

constexpr auto kExtraOutputComment = cp866("Лишняя информация в выходном файле");

ReportDelivery delivery = nullptr;

}  // namespace

Report decide_report(Verdict verdict, const Text& comment) {
  const VerdictStyle* style = find_verdict_style(verdict);
  if (style == nullptr) return decide_report(Verdict::CheckerFailure, cp866("Неизвестный код ???"));
  Report report{verdict, Text(style->name), style->colour, comment};
  if (verdict == Verdict::ExtraOutput) {
    report.verdict = Verdict::PresentationError;
    report.comment = kExtraOutputComment;
  }
  return report;
}

Report report_file_failure_report() {
  return decide_report(Verdict::CheckerFailure, cp866("Невозможно создать файл результатов"));
}

void install_delivery(ReportDelivery replacement) { delivery = replacement; }

ReportDelivery installed_delivery() { return delivery; }

void deliver(const Report& report) {
  if (delivery != nullptr) delivery(report);
  std::abort();
}

}  // namespace checker
