#include "framework/report/report.h"

#include <cstdlib>

namespace checker {
namespace {

constexpr auto kExtraOutputComment = cp866("Лишняя информация в выходном файле");

ReportDelivery delivery = nullptr;

}  // namespace

Report decide_report(Verdict verdict, const Text& comment) {
  if (find_verdict_style(verdict) == nullptr) {
    return decide_report(Verdict::CheckerFailure, cp866("Неизвестный код ???"));
  }
  if (verdict == Verdict::ExtraOutput) return {verdict, kExtraOutputComment};
  return {verdict, comment};
}

const VerdictStyle& style_of(const Report& report) {
  const VerdictStyle* style = find_verdict_style(report.verdict);
  // decide_report makes every report's verdict a row of the table.
  if (style == nullptr) std::abort();
  return *style;
}

void install_delivery(ReportDelivery replacement) { delivery = replacement; }

ReportDelivery installed_delivery() { return delivery; }

void deliver(const Report& report) {
  if (delivery != nullptr) delivery(report);
  std::abort();
}

}  // namespace checker
