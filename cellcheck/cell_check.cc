#include "cellcheck/cell_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "cellcheck/check_state.h"
#include "cellcheck/kernels/kernel_table.h"
#include "cellcheck/wrapping.h"
#include "format/number_text.h"
#include "framework/input/check_stream.h"
#include "framework/kernels/pair_scan.h"
#include "framework/platform/platform.h"
#include "framework/report/verdict.h"

namespace cellcheck {

using checker::answer_stream;
using checker::cp866;
using checker::finish_check;
using checker::input_stream;
using checker::output_stream;
using checker::Text;
using checker::Verdict;

namespace {

enum class PairFault : std::uint8_t { None, OutOfOrder, BeyondRadius, OffGrid, Repeated };

// One pair against the walk so far, the faults in the order they are looked for: order, then
// radius, then (where the rules ask for corners) the radius without wrap-around and the grid, then
// repeat. An accepted pair joins its group.
inline PairFault judge_pair(CheckState& state, std::int32_t radius_bound, CellPoint point,
                            std::int32_t d) {
  if (d < state.last_distance) return PairFault::OutOfOrder;
  if (d > radius_bound) return PairFault::BeyondRadius;
  if (state.grid_corners) {
    // A corner far from the centre can wrap to a small measure: the rules that ask for the grid
    // ask for its geometry too, so such a pair is as far as it truly is.
    const std::int64_t radius = state.radius;
    if (unwrapped_cell_distance(state.grid, point.x, point.y) > radius * radius) {
      return PairFault::BeyondRadius;
    }
    if (!is_grid_corner(state.grid, point)) return PairFault::OffGrid;
  }
  if (d > state.last_distance) state.equal_group.clear();
  if (!state.equal_group.insert(point)) return PairFault::Repeated;
  state.last_distance = d;
  return PairFault::None;
}

// Notes the fault in the record, once, as it is reported: where the output stream stands now.
void record_fault(CheckState& state, CheckFaultKind kind, std::int64_t accepted, CellPoint cell,
                  std::int32_t distance) {
  state.fault = {kind, accepted, cell, distance, output_stream.position()};
}

CheckFaultKind kind_of(PairFault fault) {
  switch (fault) {
    case PairFault::OutOfOrder:
      return CheckFaultKind::OutOfOrder;
    case PairFault::BeyondRadius:
      return CheckFaultKind::BeyondRadius;
    case PairFault::OffGrid:
      return CheckFaultKind::OffGrid;
    case PairFault::Repeated:
      return CheckFaultKind::Repeated;
    case PairFault::None:
      break;
  }
  return CheckFaultKind::None;
}

// The fault of the pair after the first `accepted`, (x, y) at distance d.
[[noreturn]] void report_fault(CheckState& state, PairFault fault, std::int64_t accepted,
                               CellPoint point, std::int32_t d) {
  record_fault(state, kind_of(fault), accepted, point, d);
  switch (fault) {
    case PairFault::OutOfOrder:
      finish_check(Verdict::WrongAnswer, comments::out_of_order);
    case PairFault::BeyondRadius:
      finish_check(Verdict::WrongAnswer, Text(comments::beyond_radius) +
                                             checker::format_decimal(state.radius, 5) + Text("$"));
    case PairFault::OffGrid:
      finish_check(Verdict::WrongAnswer, comments::off_grid);
    case PairFault::None:
    case PairFault::Repeated:
      break;
  }
  finish_check(Verdict::WrongAnswer, comments::repeated);
}

// The pair after the first `accepted`, read the general way, every fault of its form reported by
// the stream.
void check_next_pair(CheckState& state, std::int32_t radius_bound, std::int32_t accepted) {
  if (output_stream.seek_end()) {
    record_fault(state, CheckFaultKind::TooFew, accepted, {}, 0);
    finish_check(Verdict::WrongAnswer, comments::too_few);
  }
  const std::int32_t x = output_stream.read_long();
  const std::int32_t y = output_stream.read_long();
  const std::int32_t d = cell_distance(x, y);
  const PairFault fault = judge_pair(state, radius_bound, {x, y}, d);
  if (fault != PairFault::None) report_fault(state, fault, accepted, {x, y}, d);
}

// The fault of pair `i` of a batch that `accepted` pairs came before, its values taken from the
// batch's own arrays: out of the loop's way, so that the loop keeps no more values at hand.
[[noreturn, gnu::noinline, gnu::cold]] void report_batch_fault(CheckState& state, PairFault fault,
                                                               std::int32_t accepted, std::size_t i,
                                                               const checker::PlainPairs& pairs,
                                                               const std::int32_t* distances) {
  report_fault(state, fault, std::int64_t{accepted} + static_cast<std::int64_t>(i),
               {pairs.firsts[i], pairs.seconds[i]}, distances[i]);
}

// Up to `most` pairs of plain decimals from the loaded block at once, judged in order; returns
// how many it took (0 when the next pair is not plain). The kernels give the distances and how
// many pairs from the first pass the checks of order and radius. At a fault the stream and the
// state stand as the general way would leave them: just after the offending pair. `accepted`
// pairs came before the batch, for the fault's record.
std::int32_t check_plain_pairs(const KernelTable& kernels, CheckState& state,
                               std::int32_t radius_bound, std::int32_t most,
                               std::int32_t accepted) {
  static checker::PlainPairs pairs;
  alignas(32) static std::int32_t distances[checker::PlainPairs::kRoom];
  const checker::CheckStream::Unread unread = output_stream.unread();
  const std::size_t count =
      kernels.scan_plain_pairs(unread.block, unread.at, static_cast<std::size_t>(most), pairs);
  if (count == 0) return 0;
  const std::int32_t* const xs = pairs.firsts.data();
  const std::int32_t* const ys = pairs.seconds.data();
  const std::size_t sound = kernels.cell_distances(state.grid, xs, ys, count, state.last_distance,
                                                   radius_bound, distances);
  // Those join the group in order, each at a new distance starting a new group.
  alignas(32) static std::uint64_t keys[checker::PlainPairs::kRoom];
  alignas(32) static std::uint32_t hashes[checker::PlainPairs::kRoom];
  const SmallHash& hash = state.equal_group.small_hash();
  kernels.group_keys(xs, ys, sound, hash.a, hash.b, keys, hashes);
  const std::size_t added =
      state.equal_group.insert_batch({keys, hashes, distances}, 0, sound, state.last_distance);
  if (added < sound) {
    output_stream.resume_at(pairs.ends[added]);
    report_batch_fault(state, PairFault::Repeated, accepted, added, pairs, distances);
  }
  if (sound < count) {
    // Out of order or beyond the radius: the general way tells which.
    const PairFault fault =
        judge_pair(state, radius_bound, {xs[sound], ys[sound]}, distances[sound]);
    output_stream.resume_at(pairs.ends[sound]);
    report_batch_fault(state, fault, accepted, sound, pairs, distances);
  }
  output_stream.resume_at(pairs.ends[count - 1]);
  return static_cast<std::int32_t>(count);
}

// How many pairs a scan asks for: few after one that took none, doubling while each takes all
// it asked. An output whose pairs the scan declines one after another (zero-padded, hexadecimal)
// is thus read the general way with only a short scan now and then, spaced ever wider.
constexpr std::int32_t kFirstAsk = 8;
constexpr auto kMostAsk = static_cast<std::int32_t>(checker::PlainPairs::kMostPairs);
constexpr std::int32_t kWidestSpacing = 64;

void check_pairs_fast(const KernelTable& kernels, CheckState& state, std::int32_t radius_bound) {
  std::int32_t pair = 0;
  std::int32_t ask = kFirstAsk;
  std::int32_t spacing = 1;  // pairs read the general way after a scan that took none
  while (pair < state.expected_count) {
    const std::int32_t asked = std::min(ask, state.expected_count - pair);
    const std::int32_t taken = check_plain_pairs(kernels, state, radius_bound, asked, pair);
    pair += taken;
    if (taken == asked) {
      ask = std::min(ask * 2, kMostAsk);
      continue;
    }
    // The scan stopped before a pair it declined, or one that meets the block's end.
    std::int32_t general = 1;
    if (taken == 0) {
      ask = kFirstAsk;
      general = spacing;
      spacing = std::min(spacing * 2, kWidestSpacing);
    } else {
      spacing = 1;
    }
    for (; general > 0 && pair < state.expected_count; --general, ++pair) {
      check_next_pair(state, radius_bound, pair);
    }
  }
}

// Every pair the general way, one by one: for rules the kernels' batches do not judge.
void check_pairs_general(CheckState& state, std::int32_t radius_bound) {
  for (std::int32_t pair = 0; pair < state.expected_count; ++pair) {
    check_next_pair(state, radius_bound, pair);
  }
}

}  // namespace

std::int32_t read_answer_count(AnswerForm form) {
  const std::int32_t first = answer_stream.read_long();
  if (form == AnswerForm::FirstInteger) return first;
  std::int32_t count = first;
  if (!answer_stream.seek_end()) {
    // A list: only how many pairs it holds matters, not which.
    std::uint64_t integers = 1;
    do {
      (void)answer_stream.read_long();
      ++integers;
    } while (!answer_stream.seek_end());
    if (integers % 2 != 0) answer_stream.fail(Verdict::CheckerFailure, comments::odd_answer);
    if (integers / 2 > std::uint64_t{INT32_MAX}) {
      answer_stream.fail(Verdict::CheckerFailure, comments::too_many_in_answer);
    }
    count = static_cast<std::int32_t>(integers / 2);
  }
  // The centre's own cell is always within the radius: no true answer is below 1.
  if (count < 1) answer_stream.fail(Verdict::CheckerFailure, comments::count_below_one);
  return count;
}

void run_cell_check() { run_cell_check_with(CheckRules()); }

void run_cell_check_with(const CheckRules& rules) {
  CheckState& state = check_state;
  Grid& grid = state.grid;
  grid.cell_width = input_stream.read_short();
  grid.cell_height = input_stream.read_short();
  state.radius = input_stream.read_short();
  grid.centre_x = input_stream.read_short();
  grid.centre_y = input_stream.read_short();
  // A zero cell size has no cells to measure; it is a fault of the jury's input.
  if (grid.cell_width == 0 || grid.cell_height == 0) {
    input_stream.fail(Verdict::CheckerFailure, comments::zero_cell_size);
  }
  locate_centre_cell();

  state.expected_count = read_answer_count(rules.answer);
  state.grid_corners = rules.grid_corners;
  const std::int32_t radius_bound = wrap_square(state.radius);

  // Repeats share a distance and, as distances never decrease, fall into the same group: earlier
  // groups need not be kept. Its hashes are keyed anew in every run, so no output prepared in
  // advance can make its look-ups slow; the keys are drawn when a group first needs them.
  // No group holds more pairs than the run accepts, which bounds how far its table grows.
  state.equal_group.start([] { return checker::platform().random_key(); },
                          static_cast<std::size_t>(std::max(state.expected_count, 0)));
  state.last_distance = 0;

  // The contestant's pairs: plain ones many at a time through the kernels, and any pair the scan
  // declines the general way; the kernels' batches know nothing of grid corners.
  if (rules.grid_corners) {
    check_pairs_general(state, radius_bound);
  } else {
    check_pairs_fast(kernels(), state, radius_bound);
  }

  const bool ended = output_stream.seek_end();
  record_fault(state, ended ? CheckFaultKind::None : CheckFaultKind::Trailing,
               std::max(state.expected_count, 0), {}, 0);
  if (!ended) finish_check(Verdict::WrongAnswer, comments::trailing);
  finish_check(Verdict::Ok, Text());
}

}  // namespace cellcheck
