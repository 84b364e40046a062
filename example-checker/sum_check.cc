#include "sum_check.h"

#include <cstdint>

#include "framework/input/check_stream.h"
#include "framework/input/finish_check.h"
#include "framework/report/verdict.h"
#include "framework/text/cp866.h"
#include "framework/text/text.h"

namespace sum_check {
namespace {

using checker::cp866;
using checker::Verdict;

inline constexpr auto kWrongSum = cp866("Неверная сумма");
inline constexpr auto kJuryWrong = cp866("Ответ жюри не равен сумме");

}  // namespace

void run_sum_check() {
  using checker::answer_stream;
  using checker::input_stream;
  using checker::output_stream;
  // In unsigned, where a sum wraps instead of overflowing.
  std::uint64_t sum = 0;
  while (!input_stream.seek_end()) sum += static_cast<std::uint64_t>(input_stream.read_long());
  const auto expected = static_cast<std::int64_t>(sum);
  if (answer_stream.read_long() != expected) {
    answer_stream.fail(Verdict::CheckerFailure, kJuryWrong);  // fail adds the file's name
  }
  if (output_stream.read_long() != expected) checker::finish_check(Verdict::WrongAnswer, kWrongSum);
  // finish_check itself rejects anything but blanks after the sum.
  checker::finish_check(Verdict::Ok, checker::Text());
}

}  // namespace sum_check
