// Verdicts and the table of their names and colours.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/text/cp866.h"
#include "framework/text/palette.h"
#include "framework/text/text.h"

namespace checker {

enum class Verdict : std::uint8_t {
  Ok = 0,
  PartiallyCorrect = 1,
  WrongAnswer = 2,
  PresentationError = 3,
  CheckerFailure = 4,
  ExtraOutput = 5,  // accepted output followed by more data; reported as PresentationError
};

// How a verdict is shown: its name (code page 866) and the palette colour of that name.
struct VerdictStyle {
  Verdict verdict;
  std::string_view name;
  int colour;
};

namespace verdict_names {
inline constexpr auto ok = cp866("ok");
inline constexpr auto partially_correct = cp866("PC Частично-верный ответ");
inline constexpr auto wrong_answer = cp866("WA Неверный ответ");
inline constexpr auto presentation_error = cp866("PE Неверный формат вывода");
inline constexpr auto checker_failure = cp866("Облом");
}  // namespace verdict_names

// Every verdict code there is, indexed by its code.
inline constexpr std::array<VerdictStyle, 6> verdict_table = {{
    {Verdict::Ok, verdict_names::ok.view(), palette::light_green},
    {Verdict::PartiallyCorrect, verdict_names::partially_correct.view(), palette::yellow},
    {Verdict::WrongAnswer, verdict_names::wrong_answer.view(), palette::light_red},
    {Verdict::PresentationError, verdict_names::presentation_error.view(), palette::light_red},
    {Verdict::CheckerFailure, verdict_names::checker_failure.view(), palette::light_red},
    {Verdict::ExtraOutput, verdict_names::presentation_error.view(), palette::light_cyan},
}};

// The table's row for `verdict`, or nullptr for a code outside it.
constexpr const VerdictStyle* find_verdict_style(Verdict verdict) {
  const auto code = static_cast<std::size_t>(verdict);
  return code < verdict_table.size() ? &verdict_table[code] : nullptr;
}

static_assert(find_verdict_style(Verdict::ExtraOutput)->verdict == Verdict::ExtraOutput);
static_assert(find_verdict_style(static_cast<Verdict>(6)) == nullptr);

}  // namespace checker
