/*
 * Holds the table of what each verdict must lead to, including numbers that are no known verdict
 * and must end as CheckerFailure, with a lookup by verdict on top.
 */
#include "testing/expected_verdicts.h"

#include <cstddef>

namespace checker_test {

using checker::Verdict;

const std::vector<ExpectedVerdict>& expected_verdicts() {
  static const std::vector<ExpectedVerdict> rows = {
      {Verdict::Ok, Verdict::Ok, "ok", 10, nullptr, 0, 0, false, 42},
      {Verdict::PartiallyCorrect, Verdict::PartiallyCorrect, "PC Частично-верный ответ", 14,
       nullptr, 1, 0, false, 43},
      {Verdict::WrongAnswer, Verdict::WrongAnswer, "WA Неверный ответ", 12, nullptr, 2, 0, false,
       43},
      {Verdict::PresentationError, Verdict::PresentationError, "PE Неверный формат вывода", 12,
       nullptr, 3, 0, false, 43},
      {Verdict::CheckerFailure, Verdict::CheckerFailure, "Облом", 12, nullptr, 4, 4, true, 1},
      {Verdict::ExtraOutput, Verdict::ExtraOutput, "PE Неверный формат вывода", 11,
       "Лишняя информация в выходном файле", 3, 0, false, 43},
      {static_cast<Verdict>(6), Verdict::CheckerFailure, "Облом", 12, "Неизвестный код ???", 4, 4,
       true, 1},
      {static_cast<Verdict>(255), Verdict::CheckerFailure, "Облом", 12, "Неизвестный код ???", 4, 4,
       true, 1},
  };
  return rows;
}

// The verdict's number is used as the row index without a bounds check, so the leading rows must
// stay in the enum's order. The row for 255 sits at index 7 and is reached by walking the table,
// not through here.
const ExpectedVerdict& expected(Verdict verdict) {
  return expected_verdicts()[static_cast<std::size_t>(verdict)];
}

}  // namespace checker_test
