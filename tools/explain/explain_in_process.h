// The explain tool run in-process on the fake platform, for tests and fuzz targets: the same
// start-up, check and explanation as cellcheck-explain, with what it would print, draw and exit
// with collected rather than delivered.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cellcheck/cell_check.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "framework/report/report.h"
#include "testing/fake_platform.h"
#include "tools/explain/explanation.h"
#include "tools/explain/kept_bytes.h"
#include "tools/explain/picture.h"

namespace explain_test {

struct Explained {
  int exit_code = -1;
  std::string text;
  std::optional<std::string> svg;  // the picture's document, when one was drawn
  std::size_t opened = 0;          // files opened for reading, by the check or the explanation
};

// Explains the check of the fake's files (its arguments, or else "in", "out" and "ans"), which
// the caller has put in `fake`, with `options`, keeping at most `most_output` bytes of the output.
inline Explained explain_in_process(
    checker::FakePlatform& fake, const explain::Options& options,
    std::size_t most_output = explain::KeepingPlatform::kMostOutputBytes) {
  static Explained* collected = nullptr;
  static const explain::Options* wanted = nullptr;
  static explain::KeepingPlatform* keeping = nullptr;
  Explained result;
  explain::KeepingPlatform kept(fake, most_output);
  collected = &result;
  wanted = &options;
  keeping = &kept;
  if (fake.args.empty()) fake.args = {"in", "out", "ans"};
  checker::Platform* const previous = checker::install_platform(&kept);
  result.exit_code = checker::exit_code_of([] {
    checker::run_check(
        checker::result_file_protocol.delivered_by([](const checker::Report& report) {
          const explain::Explanation explanation =
              explain::explain_report(report, *wanted, *keeping);
          collected->text = explanation.text;
          if (explanation.picture) collected->svg = explain::render_svg(*explanation.picture);
          checker::end_process(checker::result_file_exit_code(report, false));
        }),
        cellcheck::run_cell_check);
  });
  checker::install_platform(previous);
  result.opened = kept.opened();
  return result;
}

}  // namespace explain_test
