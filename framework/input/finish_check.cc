#include "framework/input/finish_check.h"

#include "framework/input/check_stream.h"
#include "framework/report/report.h"

namespace checker {

void finish_check(Verdict verdict, const Text& comment) {
  if (verdict == Verdict::Ok) {
    // An accepted output may end only in blanks. Reading them may itself fail and report.
    output_stream.skip(blank_set);
    if (!output_stream.at_end()) {
      finish_check(Verdict::ExtraOutput, cp866("Лишняя информация в выходном файле"));
    }
  }
  deliver(decide_report(verdict, comment));
}

}  // namespace checker
