// A problem package's validator flags, the words after FEEDBACK_DIR, as a program reads them: its
// own flags found, the flags of the format's default validator passed over (they ask for ways of
// comparing tokens that a program with its own check has no use for), and any other word caught
// as the typo in the package it is.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

// The program's own flags that the run was given.
struct ValidatorFlags {
  std::vector<std::string> given;
  bool has(std::string_view flag) const;
};

// Reads start_up().flags against `own`, the program's own flags. Passed over: case_sensitive,
// space_change_sensitive, and float_tolerance, float_relative_tolerance and
// float_absolute_tolerance, each with a real after it. Any other word is a CheckerFailure
// «Неизвестный флаг "WORD"», and a float flag without a real after it one "После флага FLAG
// ожидалось вещественное": either ends the run.
ValidatorFlags read_validator_flags(std::span<const std::string_view> own);

}  // namespace checker
