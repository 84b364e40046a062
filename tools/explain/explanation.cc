#include "tools/explain/explanation.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "cellcheck/check_state.h"
#include "cellcheck/wrapping.h"
#include "framework/input/check_stream.h"
#include "framework/report/console.h"
#include "framework/text/integer_syntax.h"
#include "tools/explain/token_walk.h"
#include "tools/explain/viewport.h"

namespace explain {
namespace {

using cellcheck::CellPoint;
using cellcheck::check_state;
using cellcheck::CheckFaultKind;
using checker::Report;
using checker::Verdict;

// The order in which the check's start-up opens its files: the turns of the bytes kept.
constexpr std::size_t kInputTurn = 0;
constexpr std::size_t kOutputTurn = 1;
constexpr std::size_t kAnswerTurn = 2;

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

// Where `offset` lies in the bytes kept, or its offset alone past them.
std::string position_in(const KeptBytes& kept, std::uint64_t offset) {
  TokenWalk walk(kept);
  if (walk.skip_to(offset)) return position_of(walk.line(), walk.column(), offset);
  return "byte " + std::to_string(offset) + " (past the bytes kept)";
}

std::string not_kept(const KeptBytes& kept) {
  return "the output is kept as far as its first " + std::to_string(kept.most()) +
         " bytes; the rest of this is not known\n";
}

enum class Fault {
  None,
  OutOfOrder,
  BeyondRadius,
  Repeated,
  OffGrid,
  TooFew,
  Trailing,
  Form,
  JuryFile,
  Other
};

// From the check's record and the stream that failed, never from the comment's words.
Fault fault_of(const Report& report) {
  if (report.verdict == Verdict::Ok) return Fault::None;
  if (report.verdict == Verdict::WrongAnswer) {
    switch (check_state.fault.kind) {
      case CheckFaultKind::OutOfOrder:
        return Fault::OutOfOrder;
      case CheckFaultKind::BeyondRadius:
        return Fault::BeyondRadius;
      case CheckFaultKind::Repeated:
        return Fault::Repeated;
      case CheckFaultKind::TooFew:
        return Fault::TooFew;
      case CheckFaultKind::Trailing:
        return Fault::Trailing;
      case CheckFaultKind::OffGrid:  // a package's rule, under --grid-corners
        return Fault::OffGrid;
      case CheckFaultKind::None:
        break;
    }
    return Fault::Other;
  }
  const checker::CheckStream* failed = checker::failed_stream;
  if (failed == &checker::output_stream && report.verdict == Verdict::PresentationError) {
    return Fault::Form;
  }
  if (failed == &checker::input_stream || failed == &checker::answer_stream) {
    return Fault::JuryFile;
  }
  return Fault::Other;
}

struct Pair {
  std::int64_t number = 0;  // 1-based
  Token x, y;
  CellPoint cell;
  std::int32_t distance = 0;
};

// The output's pairs in order, as the check read them; it stops at the first token that is not
// an integer, one too long, an x without its y, or where the bytes kept end.
class PairWalk final {
 public:
  explicit PairWalk(const KeptBytes& kept) : tokens_(kept) {}

  std::optional<Pair> next() {
    std::optional<Token> x = tokens_.next();
    if (!x || x->too_long) return std::nullopt;
    std::optional<Token> y = tokens_.next();
    if (!y || y->too_long) return std::nullopt;
    const std::optional<std::int32_t> vx = checker::parse_integer(x->bytes);
    const std::optional<std::int32_t> vy = checker::parse_integer(y->bytes);
    if (!vx || !vy) return std::nullopt;
    Pair pair{++count_, std::move(*x), std::move(*y), {*vx, *vy}, 0};
    pair.distance = cellcheck::cell_distance(check_state.grid, *vx, *vy);
    return pair;
  }

  // The walk ended where the bytes kept did.
  bool unknown() const { return tokens_.unknown(); }

 private:
  TokenWalk tokens_;
  std::int64_t count_ = 0;
};

std::string pair_line(const Pair& pair, bool marked) {
  return std::string(marked ? "  => " : "     ") + std::to_string(pair.number) + "  " +
         position_of(pair.x) + "  " + std::to_string(pair.cell.x) + " " +
         std::to_string(pair.cell.y) + "  distance " + std::to_string(pair.distance) + "\n";
}

// More than the window's cells can only be pairs off the grid's corners: a bound, not a limit.
constexpr std::size_t kMostCells = 4 * kWindowCells * kWindowCells;

// The accepted pairs that fall in a window, each cell once, gathered as the pairs are walked.
class WindowMarks final {
 public:
  explicit WindowMarks(const Window& window) : window_(window) {}

  void accepted(CellPoint cell) {
    if (!inside(check_state.grid, window_, cell) || listed_.size() >= kMostCells) return;
    if (listed_.insert({cell.x, cell.y}).second) cells_.push_back({cell.x, cell.y});
  }
  bool listed(CellPoint cell) const { return listed_.count({cell.x, cell.y}) != 0; }
  const std::vector<CellPoint>& cells() const { return cells_; }

 private:
  Window window_;
  std::set<std::pair<std::int32_t, std::int32_t>> listed_;
  std::vector<CellPoint> cells_;
};

// Which cells of the window are missing: after a short list, every cell within the radius that
// it did not name; else those the output passed over, nearer than its last accepted distance.
enum class Missing { NotListed, PassedOver };

Picture frame(const Report& report, const Window& window, std::string_view around) {
  Picture picture;
  picture.grid = check_state.grid;
  picture.radius = check_state.radius;
  picture.title =
      checker::cp866_to_utf8(checker::style_of(report).name) + "  " + shown(report.comment.view());
  picture.left = window.left;
  picture.right = window.right;
  picture.bottom = window.bottom;
  picture.top = window.top;
  picture.caption = "x " + std::to_string(window.left) + " to " + std::to_string(window.right) +
                    ", y " + std::to_string(window.bottom) + " to " + std::to_string(window.top) +
                    ": " + std::to_string(window.columns) + " by " + std::to_string(window.rows) +
                    " cells " +
                    (window.whole ? std::string("holding the whole circle") : std::string(around));
  return picture;
}

// The cells of the picture: the accepted pairs in its window, then the grid cells that are
// missing. Costs the window's cells, whatever the circle holds.
void mark_cells(Picture& picture, const Window& window, const WindowMarks& marks, Missing missing) {
  const cellcheck::Grid& grid = check_state.grid;
  for (const CellPoint& cell : marks.cells()) {
    picture.cells.push_back({cell.x, cell.y, CellMark::Accepted});
  }
  const std::int64_t exact_bound = std::int64_t{check_state.radius} * check_state.radius;
  const std::int32_t below = check_state.last_distance;
  for (const CellPoint& cell : grid_cells_in(grid, window)) {
    const std::optional<std::int64_t> distance = grid_distance(grid, cell);
    if (!distance || *distance > exact_bound || marks.listed(cell)) continue;
    const bool marked =
        missing == Missing::NotListed ||
        (*distance < below && cellcheck::cell_distance(grid, cell.x, cell.y) < below);
    if (marked && picture.cells.size() < 2 * kMostCells) {
      picture.cells.push_back({cell.x, cell.y, CellMark::Missing});
    }
  }
}

// The facts of a fault at one pair: the pair after the first `accepted`, found in one walk with
// the pairs around it, its earlier twin and the accepted pairs of its window.
void explain_pair_fault(Fault fault, const Options& options, const KeptBytes& kept,
                        std::string& text, std::optional<Picture>& picture, const Report& report) {
  const cellcheck::CheckFault& record = check_state.fault;
  const std::int64_t number = record.accepted + 1;
  const Window window = window_around(check_state.grid, check_state.radius, record.cell);
  WindowMarks marks(window);
  std::deque<Pair> before;
  std::optional<Pair> twin;
  std::optional<Pair> offending;
  PairWalk pairs(kept);
  while (std::optional<Pair> pair = pairs.next()) {
    if (pair->number == number) {
      offending = std::move(pair);
      break;
    }
    if (fault == Fault::Repeated && !twin && pair->cell == record.cell) twin = *pair;
    marks.accepted(pair->cell);
    before.push_back(std::move(*pair));
    if (before.size() > static_cast<std::size_t>(options.around)) before.pop_front();
  }
  text += "pair: " + std::to_string(number) + "\n";
  text += offending ? "at: " + position_of(offending->x) + "\n" : not_kept(kept);
  text += "cell: " + std::to_string(record.cell.x) + " " + std::to_string(record.cell.y) + "\n";
  text += "distance: " + std::to_string(record.distance) + "\n";
  text += "previous distance: " + std::to_string(check_state.last_distance) + "\n";
  text += "radius squared: " + std::to_string(cellcheck::wrap_square(check_state.radius)) + "\n";
  if (twin) {
    text +=
        "first listed: pair " + std::to_string(twin->number) + " at " + position_of(twin->x) + "\n";
  }
  if (options.around > 0 && offending) {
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
    picture = frame(report, window, "around the offending cell");
    if (!offending) picture->caption += " (past the bytes kept: not all pairs are shown)";
    mark_cells(*picture, window, marks, Missing::PassedOver);
    if (twin) {
      picture->cells.push_back({twin->cell.x, twin->cell.y, CellMark::EarlierTwin, twin->number});
    }
    picture->cells.push_back({record.cell.x, record.cell.y, CellMark::Offending, number});
  }
}

// The pictures of a list accepted as far as it went: `accepted` pairs, the window around the
// least missing cell after a short list, around the centre else.
void picture_of_list(const Report& report, const KeptBytes& kept, std::int64_t accepted,
                     bool short_list, std::optional<Picture>& picture) {
  std::optional<CellPoint> focus;
  bool cut = false;
  if (short_list) {
    MissingWalk walk(check_state.grid, check_state.radius);
    PairWalk pairs(kept);
    for (std::int64_t i = 0; i < accepted; ++i) {
      const std::optional<Pair> pair = pairs.next();
      if (!pair) break;
      walk.listed(pair->cell);
    }
    cut = pairs.unknown();
    focus = walk.least_missing();
  }
  const Window window = window_around(check_state.grid, check_state.radius, focus);
  WindowMarks marks(window);
  PairWalk pairs(kept);
  for (std::int64_t i = 0; i < accepted; ++i) {
    const std::optional<Pair> pair = pairs.next();
    if (!pair) break;
    marks.accepted(pair->cell);
  }
  cut = cut || pairs.unknown();
  picture = frame(report, window,
                  focus        ? "around the first missing cell"
                  : short_list ? "around the centre: no cell within the radius is missing"
                               : "around the centre");
  if (cut) picture->caption += " (past the bytes kept: not all pairs are shown)";
  mark_cells(*picture, window, marks, short_list ? Missing::NotListed : Missing::PassedOver);
}

// Faults of form: the token where the output stream stopped, or the end of the data. The picture
// shows the pairs accepted before it.
void explain_form_fault(const Options& options, const KeptBytes& kept, std::string& text,
                        std::optional<Picture>& picture, const Report& report) {
  const std::uint64_t stopped = checker::output_stream.position();
  if (!checker::output_stream.identity()) {
    text += "the output file could not be opened\n";
    return;
  }
  TokenWalk tokens(kept);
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
  } else if (tokens.unknown()) {
    text += not_kept(kept);
  } else {
    text += "the data ends at: byte " + std::to_string(stopped) + " after " +
            std::to_string(index) + " tokens\n";
  }
  if (!options.svg.empty()) picture_of_list(report, kept, index / 2, false, picture);
  if (options.around > 0) {
    const std::uint64_t from = stopped > static_cast<std::uint64_t>(options.around)
                                   ? stopped - static_cast<std::uint64_t>(options.around)
                                   : 0;
    TokenWalk bytes(kept);
    bytes.skip_to(from);
    text += "bytes around, from byte " + std::to_string(from) + ": \"" +
            shown(bytes.take(2 * static_cast<std::size_t>(options.around))) + "\"\n";
  }
}

void explain_jury_fault(const KeepingPlatform& kept, std::string& text) {
  const bool input = checker::failed_stream == &checker::input_stream;
  const checker::CheckStream& stream = *checker::failed_stream;
  text +=
      std::string("file: ") + (input ? "input " : "answer ") + shown(stream.name().view()) + "\n";
  text +=
      "at: " + position_in(kept.kept(input ? kInputTurn : kAnswerTurn), stream.position()) + "\n";
}

}  // namespace

Explanation explain_report(const Report& report, const Options& options,
                           const KeepingPlatform& kept) {
  Explanation explanation;
  std::string& text = explanation.text;
  const KeptBytes& output = kept.kept(kOutputTurn);
  text += "verdict: " + checker::cp866_to_utf8(checker::style_of(report).name) + "\n";
  text += "comment: " + shown(report.comment.view()) + "\n";
  const Fault fault = fault_of(report);
  const cellcheck::CheckFault& record = check_state.fault;
  switch (fault) {
    case Fault::OutOfOrder:
    case Fault::BeyondRadius:
    case Fault::Repeated:
    case Fault::OffGrid:
      explain_pair_fault(fault, options, output, text, explanation.picture, report);
      break;
    case Fault::None:
    case Fault::TooFew:
    case Fault::Trailing:
      if (fault == Fault::None) {
        text += "pairs: " + std::to_string(record.accepted) + ", all accepted\n";
      }
      if (fault == Fault::TooFew) {
        text += "pairs read: " + std::to_string(record.accepted) + "\n";
        text += "pairs expected: " + std::to_string(check_state.expected_count) + "\n";
      }
      if (fault == Fault::Trailing) {
        TokenWalk bytes(output);
        text += "trailing data at: " + position_in(output, record.stopped_at) + "\n";
        bytes.skip_to(record.stopped_at);
        text += "trailing bytes: \"" + shown(bytes.take(32)) + "\"\n";
      }
      if (!options.svg.empty()) {
        picture_of_list(report, output, record.accepted, fault == Fault::TooFew,
                        explanation.picture);
      }
      break;
    case Fault::Form:
      explain_form_fault(options, output, text, explanation.picture, report);
      break;
    case Fault::JuryFile:
      explain_jury_fault(kept, text);
      break;
    case Fault::Other:
      break;
  }
  return explanation;
}

}  // namespace explain
