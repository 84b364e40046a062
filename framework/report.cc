#include "framework/report.h"

#include "framework/result_file_delivery.h"

namespace checker {
namespace {

constexpr auto kExtraOutputComment = cp866("Лишняя информация в выходном файле");

ReportDelivery delivery = deliver_report;

}  // namespace

Report decide_report(Verdict verdict, const Text& comment, bool result_file_named) {
  const VerdictStyle* style = find_verdict_style(verdict);
  if (style == nullptr) {
    return decide_report(Verdict::CheckerFailure, cp866("Неизвестный код ???"), result_file_named);
  }
  Report report{verdict, Text(style->name), style->colour, comment, 0};
  if (verdict == Verdict::ExtraOutput) {
    report.verdict = Verdict::PresentationError;
    report.comment = kExtraOutputComment;
  }
  const int code = static_cast<int>(report.verdict);
  if (report.verdict == Verdict::CheckerFailure) {
    report.exit_code = code;
  } else {
    report.exit_code = report.verdict == Verdict::Ok || result_file_named ? 0 : code;
  }
  return report;
}

Report result_file_failure_report(bool result_file_named) {
  return decide_report(Verdict::CheckerFailure, cp866("Невозможно создать файл результатов"),
                       result_file_named);
}

void install_delivery(ReportDelivery replacement) { delivery = replacement; }

ReportDelivery installed_delivery() { return delivery; }

}  // namespace checker
