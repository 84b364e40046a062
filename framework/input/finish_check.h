// The one routine that reports a verdict and ends the run, wherever the verdict is found: in the
// check, or in a stream that met a fault.
#pragma once

#include "framework/report/verdict.h"
#include "framework/text/text.h"

namespace checker {

// Reports `verdict` with `comment` through the installed delivery and ends the process. An
// accepted output with anything but blanks after its last token is reported as ExtraOutput; a
// code outside the table as CheckerFailure.
[[noreturn]] void finish_check(Verdict verdict, const Text& comment);

}  // namespace checker
