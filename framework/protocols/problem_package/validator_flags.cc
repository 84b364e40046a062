/*
 * Sorts the words start-up kept into the program's own flags, which are returned in the order
 * given, and the ignored ones, which are dropped; the first word that fits neither ends the run.
 */
#include "framework/protocols/problem_package/validator_flags.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "framework/input/finish_check.h"
#include "framework/protocols/common/run_start.h"
#include "framework/report/verdict.h"
#include "framework/text/cp866.h"
#include "framework/text/real_syntax.h"
#include "framework/text/text.h"

namespace checker {
namespace {

constexpr std::array<std::string_view, 2> kIgnoredFlags = {"case_sensitive",
                                                           "space_change_sensitive"};
constexpr std::array<std::string_view, 3> kIgnoredFlagsWithAReal = {
    "float_tolerance", "float_relative_tolerance", "float_absolute_tolerance"};

bool among(std::span<const std::string_view> names, std::string_view word) {
  return std::find(names.begin(), names.end(), word) != names.end();
}

}  // namespace

bool ValidatorFlags::has(std::string_view flag) const {
  return std::find(given.begin(), given.end(), flag) != given.end();
}

ValidatorFlags read_validator_flags(std::span<const std::string_view> own) {
  const std::vector<std::string>& words = start_up().flags;
  ValidatorFlags flags;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // The program's own names are tried first and take no value: the word after one is read as a
    // flag itself.
    if (among(own, word)) {
      flags.given.push_back(word);
    } else if (among(kIgnoredFlagsWithAReal, word)) {
      // Steps onto the value, and the loop's increment then passes it: for "float_tolerance 0.5
      // case_sensitive", i goes from 0 to 1 here and the next flag is read at 2.
      ++i;
      // The end is tested first, as a float flag in last place leaves no words[i] to read.
      if (i == words.size() || !is_real_syntax(words[i])) {
        finish_check(Verdict::CheckerFailure, Text(cp866("После флага ")) + Text(word) +
                                                  Text(cp866(" ожидалось вещественное")));
      }
    } else if (!among(kIgnoredFlags, word)) {
      finish_check(Verdict::CheckerFailure,
                   Text(cp866("Неизвестный флаг \"")) + Text::verbatim(word) + Text("\""));
    }
  }
  return flags;
}

}  // namespace checker
