#include "tools/cellgen/generate.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cellcheck/cell_distance.h"
#include "framework/output/commit_together.h"
#include "framework/output/write_guard.h"
#include "framework/platform/platform.h"
#include "tools/cellgen/cell_generator.h"
#include "tools/cellgen/output_file.h"
#include "tools/cellgen/problem_reader.h"

namespace cellgen {
namespace {

constexpr std::int64_t kLargestCount = INT32_MAX;

// Written whole, not formatted: printf's frame alone would outgrow a small stack.
void say(const std::string& line) {
  const std::string text = "cellgen: " + line + "\n";
  (void)std::fwrite(text.data(), 1, text.size(), stderr);
}

// Whether two names lead to one regular file, existing (through links or another spelling) or
// not yet. A device such as /dev/null may well take both files. The platform is asked, as the
// writers ask it, so that a name is the file it opens on every system.
bool one_file(const std::string& a, const std::string& b) {
  checker::Platform& system = checker::platform();
  const checker::Platform::FileKind kind = system.file_kind(a);
  if (kind != checker::Platform::FileKind::Missing &&
      kind != checker::Platform::FileKind::Regular) {
    return false;
  }
  const std::optional<checker::FileIdentity> file_a = system.identify_file(a);
  if (file_a && file_a == system.identify_file(b)) return true;
  const std::string place = system.place_key(a);
  return !place.empty() && place == system.place_key(b);
}

// Why two of the three files cannot be written and read as three, or nothing when they can.
std::optional<std::string> clashing_names(const Options& options) {
  const struct {
    const char* what;
    const std::string& first;
    const std::string& second;
  } names[] = {{"INPUT and OUTPUT", options.input, options.output},
               {"INPUT and ANSWER", options.input, options.answer},
               {"OUTPUT and ANSWER", options.output, options.answer}};
  for (const auto& name : names) {
    if (one_file(name.first, name.second)) {
      return std::string(name.what) + " name one file, " + name.second;
    }
  }
  return std::nullopt;
}

// Closes `file`, or on any failure says why and gives it up, so no half-written file stays.
bool finish(OutputFile& file) {
  if (file.close()) return true;
  say(file.error());
  file.discard();
  return false;
}

// Puts both finished files in place, the output first, as one; on any failure says why and gives
// both up, so that no new output stands beside an old answer: an output already in place is put
// back as it was, and where even that fails, both names are told.
bool commit(OutputFile& output, OutputFile& answer) {
  checker::WholeFileWriter* const writers[] = {&output.writer(), &answer.writer()};
  const std::optional<checker::CommitTogetherFailure> failure = checker::commit_together(writers);
  if (!failure) return true;
  say((failure->failed == 0 ? output : answer).error());
  for (const checker::CommitTogetherFailure::Unrestored& file : failure->unrestored) {
    say(file.backup.empty()
            ? file.target + " holds the new file; the one that was there could not be kept"
            : file.target + " holds the new file; the one that was there is " + file.backup);
  }
  for (OutputFile* file : {&answer, &output}) {
    if (!file->writer().committed()) file->discard();
  }
  return false;
}

// The problem's cells, in order, to `output`, up to the first write that fails (the failure shows
// in `output`); the count is known and fits the checker.
void write_cells(CellStream& cells, std::int64_t count, OutputFile& output, const Shape& shape) {
  std::int64_t written = 0;
  std::int64_t wrapping = 0;
  std::string line;
  while (const std::optional<MeasuredCell> cell = cells.next()) {
    if (cellcheck::cell_distance(cells.grid(), cell->x, cell->y) != cell->distance) ++wrapping;
    line.clear();
    append_pair(line, shape, cell->x, cell->y);
    if (!output.write(line)) return;
    ++written;
  }
  if (written != count) {
    say("internal error: counted " + std::to_string(count) + " cells, wrote " +
        std::to_string(written));
    output.discard();
    std::abort();
  }
  if (wrapping > 0) {
    say("warning: for " + std::to_string(wrapping) +
        " cells the checker's 32-bit measure wraps and differs from the true distance; the "
        "checker may reject this output");
  }
}

}  // namespace

ExitStatus generate(const Options& options) {
  if (const std::optional<std::string> clash = clashing_names(options)) {
    say(*clash);
    return kUsageError;
  }

  const ProblemReading reading = read_problem_file(options.input);
  if (reading.read_failed) {
    say("cannot read " + options.input + ": " + reading.fault);
    return kInputOutput;
  }
  if (!reading.problem) {
    say(options.input + ": " + reading.fault + "; the checker rejects this input");
    return kRejected;
  }
  const Problem& problem = *reading.problem;

  std::int64_t count = 0;
  std::optional<CellStream> cells;
  if (!options.one_distance) {
    cells.emplace(problem.grid, problem.radius);
    count = cells->count();
    // Refused before any file is touched: the checker could not read such an answer at all.
    if (count > kLargestCount) {
      say(options.input + ": " + std::to_string(count) +
          " cells lie within the radius; the checker reads the count as a 32-bit integer, at "
          "most 2147483647");
      return kRejected;
    }
  }

  // Told apart above by name already (clashing_names); the writers guard the input file by what
  // the names lead to as well, links and all.
  const std::vector<checker::FileBeingRead> being_read = {checker::file_being_read(options.input)};
  OutputFile output(options.output, being_read);
  if (cells) {
    write_cells(*cells, count, output, options.shape);
  } else {
    std::string line;
    count = zero_measure_pairs(problem.grid, *options.one_distance,
                               [&](std::int32_t x, std::int32_t y) {
                                 line.clear();
                                 append_pair(line, options.shape, x, y);
                                 return output.write(line);
                               });
    if (output.ok() && count < *options.one_distance) {
      say("warning: only " + std::to_string(count) + " pairs of measure 0 exist for this grid");
    }
  }
  if (!finish(output)) return kInputOutput;

  OutputFile answer(options.answer, being_read);
  answer.write(std::to_string(count) + "\n");
  if (!finish(answer)) {
    // An output without its answer could meet an earlier answer that does not fit it.
    output.discard();
    return kInputOutput;
  }
  return commit(output, answer) ? kWritten : kInputOutput;
}

}  // namespace cellgen
