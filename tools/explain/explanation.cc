#include "tools/explain/explanation.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "cellcheck/cell_check.h"
#include "cellcheck/check_state.h"
#include "cellcheck/wrapping.h"
#include "framework/input/check_stream.h"
#include "framework/platform/platform.h"
#include "framework/report/console.h"
#include "framework/text/integer_syntax.h"
#include "tools/cellgen/cell_generator.h"
#include "tools/explain/token_walk.h"

namespace explain {
namespace {

using cellcheck::check_state;
using checker::Report;
using checker::Verdict;

// Bytes from the files, shown as the terminal shows them: control bytes in caret form.
std::string shown(std::string_view cp866_bytes) {
  return checker::cp866_to_utf8(checker::visible_text(cp866_bytes));
}

std::string position_of(std::uint64_t line, std::uint64_t column, std::uint64_t offset) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ", byte " +
         std::to_string(offset);
}

std::string position_of(const Token& token) {
  return position_of(token.line, token.column, token.offset);
}

enum class Fault {
  None,
  OutOfOrder,
  BeyondRadius,
  Repeated,
  TooFew,
  Trailing,
  Form,
  JuryFile,
  Other
};

bool starts_with(const checker::Text& text, std::string_view prefix) {
  return text.view().substr(0, prefix.size()) == prefix;
}

bool names_file(const checker::Text& comment, const checker::CheckStream& stream) {
  const std::string tail = " (" + std::string(stream.name().view()) + ")";
  const std::string_view view = comment.view();
  return !stream.path().empty() && view.size() >= tail.size() &&
         view.substr(view.size() - tail.size()) == tail;
}

Fault fault_of(const Report& report) {
  using namespace cellcheck::comments;
  switch (report.verdict) {
    case Verdict::Ok:
      return Fault::None;
    case Verdict::PresentationError:
      return Fault::Form;
    case Verdict::WrongAnswer:
      if (report.comment.view() == out_of_order.view()) return Fault::OutOfOrder;
      if (starts_with(report.comment, beyond_radius.view())) return Fault::BeyondRadius;
      if (report.comment.view() == repeated.view()) return Fault::Repeated;
      if (report.comment.view() == too_few.view()) return Fault::TooFew;
      if (report.comment.view() == trailing.view()) return Fault::Trailing;
      return Fault::Other;
    default:
      if (names_file(report.comment, checker::input_stream) ||
          names_file(report.comment, checker::answer_stream)) {
        return Fault::JuryFile;
      }
      return Fault::Other;
  }
}

struct Pair {
  std::int64_t number = 0;  // 1-based
  Token x, y;
  cellcheck::CellPoint cell;
  std::int32_t distance = 0;
};

// The output's pairs in order, as the check read them; it stops at the first token that is not
// an integer or an x without its y.
class PairWalk final {
 public:
  PairWalk() : tokens_(checker::platform().open_for_reading(checker::output_stream.path()).file) {}

  std::optional<Pair> next() {
    std::optional<Token> x = tokens_.next();
    if (!x) return std::nullopt;
    std::optional<Token> y = tokens_.next();
    if (!y) return std::nullopt;
    const std::optional<std::int32_t> vx = checker::parse_integer(x->bytes);
    const std::optional<std::int32_t> vy = checker::parse_integer(y->bytes);
    if (!vx || !vy || x->bytes.size() > 255 || y->bytes.size() > 255) return std::nullopt;
    Pair pair{++count_, std::move(*x), std::move(*y), {*vx, *vy}, 0};
    pair.distance = cellcheck::cell_distance(check_state.grid, *vx, *vy);
    return pair;
  }

 private:
  TokenWalk tokens_;
  std::int64_t count_ = 0;
};

std::string pair_line(const Pair& pair, bool marked) {
  return std::string(marked ? "  => " : "     ") + std::to_string(pair.number) + "  " +
         position_of(pair.x) + "  " + std::to_string(pair.cell.x) + " " +
         std::to_string(pair.cell.y) + "  distance " + std::to_string(pair.distance) + "\n";
}

// The viewport: the whole circle where it fits in kCells × kCells cells, else that many around the
// focus cell.
constexpr std::int64_t kCells = 21;

Picture frame(const Report& report, std::optional<cellcheck::CellPoint> focus) {
  const cellcheck::Grid& grid = check_state.grid;
  Picture picture;
  picture.grid = grid;
  picture.radius = check_state.radius;
  picture.title = checker::cp866_to_utf8(report.name.view()) + "  " + shown(report.comment.view());
  const std::int64_t width = std::llabs(grid.cell_width);
  const std::int64_t height = std::llabs(grid.cell_height);
  const std::int64_t radius = std::llabs(check_state.radius);
  const std::int64_t reach_x = radius / width + 1;
  const std::int64_t reach_y = radius / height + 1;
  const bool whole = 2 * reach_x + 1 <= kCells && 2 * reach_y + 1 <= kCells;
  const cellcheck::CellPoint at =
      whole || !focus ? cellcheck::CellPoint{grid.centre_cell_x, grid.centre_cell_y} : *focus;
  const std::int64_t half_x = whole ? reach_x : kCells / 2;
  const std::int64_t half_y = whole ? reach_y : kCells / 2;
  picture.left =
      std::min<std::int64_t>(at.x, std::int64_t{at.x} + grid.cell_width) - half_x * width;
  picture.right =
      std::max<std::int64_t>(at.x, std::int64_t{at.x} + grid.cell_width) + half_x * width;
  picture.bottom =
      std::min<std::int64_t>(at.y, std::int64_t{at.y} + grid.cell_height) - half_y * height;
  picture.top =
      std::max<std::int64_t>(at.y, std::int64_t{at.y} + grid.cell_height) + half_y * height;
  picture.caption = "x " + std::to_string(picture.left) + " to " + std::to_string(picture.right) +
                    ", y " + std::to_string(picture.bottom) + " to " + std::to_string(picture.top) +
                    ": " + std::to_string(2 * half_x + 1) + " by " +
                    std::to_string(2 * half_y + 1) + " cells " +
                    (whole   ? std::string("holding the whole circle")
                     : focus ? std::string("around the offending cell")
                             : std::string("around the centre"));
  return picture;
}

bool inside(const Picture& picture, cellcheck::CellPoint cell) {
  const std::int64_t x0 =
      std::min<std::int64_t>(cell.x, std::int64_t{cell.x} + picture.grid.cell_width);
  const std::int64_t x1 =
      std::max<std::int64_t>(cell.x, std::int64_t{cell.x} + picture.grid.cell_width);
  const std::int64_t y0 =
      std::min<std::int64_t>(cell.y, std::int64_t{cell.y} + picture.grid.cell_height);
  const std::int64_t y1 =
      std::max<std::int64_t>(cell.y, std::int64_t{cell.y} + picture.grid.cell_height);
  return x0 >= picture.left && x1 <= picture.right && y0 >= picture.bottom && y1 <= picture.top;
}

// More than the viewport's cells can only be pairs off the grid's corners: a bound, not a limit.
constexpr std::size_t kMostCells = 4 * kCells * kCells;

// Marks the accepted pairs (the first `accepted` of the output) inside the picture, and the cells
// below the last accepted distance that the output did not list, found by the generator's walk of
// the grid in distance order.
void mark_cells(Picture& picture, std::int64_t accepted) {
  std::set<std::pair<std::int32_t, std::int32_t>> listed;
  PairWalk pairs;
  for (std::int64_t i = 0; i < accepted; ++i) {
    const std::optional<Pair> pair = pairs.next();
    if (!pair) break;
    if (!inside(picture, pair->cell) || listed.size() >= kMostCells) continue;
    if (listed.insert({pair->cell.x, pair->cell.y}).second) {
      picture.cells.push_back({pair->cell.x, pair->cell.y, CellMark::Accepted});
    }
  }
  const std::int32_t below = check_state.last_distance;
  cellgen::CellStream cells(check_state.grid, check_state.radius);
  while (const std::optional<cellgen::MeasuredCell> cell = cells.next()) {
    if (cell->distance >= below) break;
    const cellcheck::CellPoint point{cell->x, cell->y};
    if (cellcheck::cell_distance(check_state.grid, point.x, point.y) >= below) continue;
    if (inside(picture, point) && listed.count({point.x, point.y}) == 0 &&
        picture.cells.size() < 2 * kMostCells) {
      picture.cells.push_back({point.x, point.y, CellMark::Missing});
    }
  }
}

// The facts of a fault at one pair: the pair whose y ends where the output stream stopped.
void explain_pair_fault(Fault fault, const Options& options, std::string& text,
                        std::optional<Picture>& picture, const Report& report) {
  const std::uint64_t stopped = checker::output_stream.position();
  std::deque<Pair> before;
  PairWalk pairs;
  std::optional<Pair> offending;
  while (std::optional<Pair> pair = pairs.next()) {
    if (pair->y.end == stopped) {
      offending = std::move(pair);
      break;
    }
    before.push_back(std::move(*pair));
    if (before.size() > static_cast<std::size_t>(options.around)) before.pop_front();
  }
  if (!offending) {
    text += "the pair at byte " + std::to_string(stopped) + " was not found on a second read\n";
    return;
  }
  text += "pair: " + std::to_string(offending->number) + "\n";
  text += "at: " + position_of(offending->x) + "\n";
  text +=
      "cell: " + std::to_string(offending->cell.x) + " " + std::to_string(offending->cell.y) + "\n";
  text += "distance: " + std::to_string(offending->distance) + "\n";
  text += "previous distance: " + std::to_string(check_state.last_distance) + "\n";
  text += "radius squared: " + std::to_string(cellcheck::wrap_square(check_state.radius)) + "\n";
  std::optional<Pair> twin;
  if (fault == Fault::Repeated) {
    PairWalk again;
    while (std::optional<Pair> pair = again.next()) {
      if (pair->cell == offending->cell) {
        twin = std::move(pair);
        break;
      }
    }
    if (twin) {
      text += "first listed: pair " + std::to_string(twin->number) + " at " + position_of(twin->x) +
              "\n";
    }
  }
  if (options.around > 0) {
    text += "around:\n";
    for (const Pair& pair : before) text += pair_line(pair, false);
    text += pair_line(*offending, true);
    for (int i = 0; i < options.around; ++i) {
      const std::optional<Pair> pair = pairs.next();
      if (!pair) break;
      text += pair_line(*pair, false);
    }
  }
  if (!options.svg.empty()) {
    picture = frame(report, offending->cell);
    mark_cells(*picture, offending->number - 1);
    if (twin) picture->cells.push_back({twin->cell.x, twin->cell.y, CellMark::EarlierTwin});
    picture->cells.push_back({offending->cell.x, offending->cell.y, CellMark::Offending});
  }
}

// Faults of form: the token where the output stream stopped, or the end of the data. The picture
// shows the pairs accepted before it.
void explain_form_fault(const Options& options, std::string& text, std::optional<Picture>& picture,
                        const Report& report) {
  const std::uint64_t stopped = checker::output_stream.position();
  if (!checker::output_stream.identity()) {
    text += "the output file could not be opened\n";
    return;
  }
  TokenWalk tokens(checker::platform().open_for_reading(checker::output_stream.path()).file);
  std::int64_t index = 0;
  std::optional<Token> faulty;
  while (std::optional<Token> token = tokens.next()) {
    if (token->end >= stopped) {
      faulty = std::move(token);
      break;
    }
    ++index;
  }
  if (faulty && faulty->offset <= stopped) {
    text += "token: \"" + shown(faulty->bytes.substr(0, 64)) +
            (faulty->bytes.size() > 64 ? "...\"" : "\"") + "\n";
    text += "at: " + position_of(*faulty) + "\n";
    text +=
        "pair: " + std::to_string(index / 2 + 1) + (index % 2 == 0 ? ", its x" : ", its y") + "\n";
  } else {
    text += "the data ends at: byte " + std::to_string(stopped) + " after " +
            std::to_string(index) + " tokens\n";
  }
  if (!options.svg.empty()) {
    picture = frame(report, std::nullopt);
    mark_cells(*picture, index / 2);
  }
  if (options.around > 0) {
    const std::uint64_t from = stopped > static_cast<std::uint64_t>(options.around)
                                   ? stopped - static_cast<std::uint64_t>(options.around)
                                   : 0;
    TokenWalk bytes(checker::platform().open_for_reading(checker::output_stream.path()).file);
    bytes.skip_to(from);
    text += "bytes around, from byte " + std::to_string(from) + ": \"" +
            shown(bytes.take(2 * static_cast<std::size_t>(options.around))) + "\"\n";
  }
}

void explain_jury_fault(const Report& report, std::string& text) {
  const checker::CheckStream& stream = names_file(report.comment, checker::input_stream)
                                           ? checker::input_stream
                                           : checker::answer_stream;
  TokenWalk walk(checker::platform().open_for_reading(stream.path()).file);
  walk.skip_to(stream.position());
  text += std::string("file: ") + (&stream == &checker::input_stream ? "input " : "answer ") +
          shown(stream.name().view()) + "\n";
  text += "at: " + position_of(walk.line(), walk.column(), stream.position()) + "\n";
}

}  // namespace

Explanation explain_report(const Report& report, const Options& options) {
  Explanation explanation;
  std::string& text = explanation.text;
  text += "verdict: " + checker::cp866_to_utf8(report.name.view()) + "\n";
  text += "comment: " + shown(report.comment.view()) + "\n";
  const Fault fault = fault_of(report);
  switch (fault) {
    case Fault::OutOfOrder:
    case Fault::BeyondRadius:
    case Fault::Repeated:
      explain_pair_fault(fault, options, text, explanation.picture, report);
      break;
    case Fault::None:
    case Fault::TooFew:
    case Fault::Trailing: {
      std::int64_t read = 0;
      PairWalk pairs;
      while (pairs.next() && read < std::max(check_state.expected_count, 0)) ++read;
      if (fault == Fault::None) text += "pairs: " + std::to_string(read) + ", all accepted\n";
      if (fault == Fault::TooFew) {
        text += "pairs read: " + std::to_string(read) + "\n";
        text += "pairs expected: " + std::to_string(check_state.expected_count) + "\n";
      }
      if (fault == Fault::Trailing) {
        const std::uint64_t stopped = checker::output_stream.position();
        TokenWalk bytes(checker::platform().open_for_reading(checker::output_stream.path()).file);
        bytes.skip_to(stopped);
        text += "trailing data at: " + position_of(bytes.line(), bytes.column(), stopped) + "\n";
        text += "trailing bytes: \"" + shown(bytes.take(32)) + "\"\n";
      }
      if (!options.svg.empty()) {
        explanation.picture = frame(report, std::nullopt);
        mark_cells(*explanation.picture, read);
      }
      break;
    }
    case Fault::Form:
      explain_form_fault(options, text, explanation.picture, report);
      break;
    case Fault::JuryFile:
      explain_jury_fault(report, text);
      break;
    case Fault::Other:
      break;
  }
  return explanation;
}

}  // namespace explain
