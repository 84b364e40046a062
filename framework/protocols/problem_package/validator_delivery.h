// The output-validator protocol of the open problem-package format: a decided report delivered as
// FEEDBACK_DIR/judgemessage.txt in UTF-8 and the exit code 42 (accepted), 43 (rejected) or 1 (a
// judge error). No console, no tone, no colour: a testing system reads only these two.
#pragma once

#include <string>
#include <string_view>

#include "framework/report/report.h"
#include "framework/report/verdict.h"

namespace checker {

namespace validator_exit {
inline constexpr int accepted = 42;
inline constexpr int rejected = 43;
// Any code but 42 and 43 makes the testing system report a judge error.
inline constexpr int judge_error = 1;
}  // namespace validator_exit

// 42 for Ok; 43 for WrongAnswer, PresentationError (also from ExtraOutput) and PartiallyCorrect;
// 1 for CheckerFailure and any code outside the table.
int validator_exit_code(Verdict verdict);

// FEEDBACK_DIR/judgemessage.txt, with no second separator when the name already ends in one.
// Empty for an empty directory name, which names no directory (and must not become the root).
std::string judge_message_path(std::string_view directory);

// judgemessage.txt's bytes: the verdict name on the first line and the comment on the second,
// each ended by a line feed, converted from code page 866 to UTF-8; a run of the comment marked
// verbatim (a token, a file's name) that is showable UTF-8 (is_showable_utf8) is kept as it is.
// Control bytes in the texts (a jury file's name can hold a line feed) are shown as ^X, so the
// file always has two lines.
std::string judge_message_bytes(const Report& report);

// Delivers `report` and ends the process: writes the judge message into the feedback directory
// that start-up found and exits with validator_exit_code. A judge message that cannot be written
// (no feedback directory named, one that is missing or unwritable, or a name that leads to one of
// the files being read, which is left untouched) ends the run as a judge error, exit 1, with the
// message that says so on standard error, the only place left that a testing system keeps.
[[noreturn]] void deliver_judge_message(const Report& report);

}  // namespace checker
