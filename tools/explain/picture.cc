#include "tools/explain/picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

namespace explain {
namespace {

// The grid area's longer side in pixels: large enough to tell a few hundred cells apart.
constexpr std::int64_t kGridLongSide = 640;
constexpr std::int64_t kMargin = 16;
constexpr std::int64_t kTitleSize = 18;
constexpr std::int64_t kCaptionSize = 14;
constexpr std::int64_t kLegendSize = 13;
constexpr std::int64_t kLegendRow = 24;
constexpr std::int64_t kLegendColumns = 3;
constexpr std::int64_t kSwatch = 14;
// A title line's height, and the gap between the last one and the grid.
constexpr std::int64_t kTitleLine = 23;
constexpr std::int64_t kTitleGap = 12;
// The coordinates beside the grid: their size, their distance from it, the room between two.
constexpr std::int64_t kAxisSize = 11;
constexpr std::int64_t kAxisGap = 4;
constexpr double kAxisSpacing = 8;
constexpr std::int64_t kNumberSize = 12;
// The axes' names: x below the coordinates under the grid, y left of those beside it.
constexpr std::int64_t kAxisNameSize = 13;
constexpr std::int64_t kAxisNameGap = 6;
// A caption line's height.
constexpr std::int64_t kCaptionLine = 18;
// More boundary lines than this along one axis would be a grey wash, not lines: they are left out,
// which also bounds the document for a viewport far larger than it should be.
constexpr std::int64_t kMaxLinesPerAxis = 2048;

constexpr const char* kLineColour = "#9e9e9e";

// How each mark is drawn and named. Fills are painted by layer, lowest first, so where two marks
// name one cell (a repeated cell is its own earlier twin; an offending cell may also be one that
// is missing) the fault shows on top.
struct MarkStyle {
  const char* colour;
  int layer;
  const char* name;
};

MarkStyle style_of(CellMark mark) {
  switch (mark) {
    case CellMark::Accepted:
      return {"#43a047", 1, "accepted"};
    case CellMark::Offending:
      return {"#e53935", 4, "offending"};
    case CellMark::EarlierTwin:
      return {"#fb8c00", 3, "earlier twin"};
    case CellMark::EarlierFarther:
      return {"#8e24aa", 3, "earlier, farther out"};
    case CellMark::LastAccepted:
      return {"#fdd835", 3, "last accepted"};
    case CellMark::Missing:
      return {"#1e88e5", 2, "missing"};
    case CellMark::Unread:
      return {"#e0e0e0", 0, "not read (after the fault)"};
    case CellMark::Unknown:
      return {"#bdbdbd", 0, "not known (past the bytes kept)"};
  }
  return {"#000000", 0, ""};
}

// The column of the x a malformed y followed: an outline, so that the cells' fills show through.
constexpr const char* kReadXColour = "#d81b60";

// Whether a cell's fill shows: not where another mark of a higher layer covers the same cell.
// An earlier twin under its repeat still shows at its rim.
bool fill_shows(const Picture& picture, const MarkedCell& cell) {
  return std::none_of(picture.cells.begin(), picture.cells.end(), [&](const MarkedCell& other) {
    return other.x == cell.x && other.y == cell.y &&
           style_of(other.mark).layer > style_of(cell.mark).layer &&
           !(cell.mark == CellMark::EarlierTwin && other.mark == CellMark::Offending);
  });
}

std::string integer(std::int64_t value) { return std::to_string(value); }

// Fixed notation with trailing zeros trimmed: SVG readers need not accept exponents everywhere.
std::string decimal(double value) {
  // The digits printf's "%.6f" gives, by to_chars: printf's path for a real takes over 3 KiB of
  // stack, the deepest frame of a run that draws.
  char buffer[64];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  std::string text(buffer, written.ec == std::errc{} ? written.ptr : buffer);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

// Length of the well-formed UTF-8 sequence of an XML character starting at `at`, or 0.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned lead = byte(at);
  const auto continuation = [&](std::size_t i, unsigned low, unsigned high) {
    const unsigned b = byte(i);
    return b >= low && b <= high;
  };
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(at + 1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    if (!continuation(at + 1, low, high) || !continuation(at + 2, 0x80, 0xBF)) return 0;
    // U+FFFE and U+FFFF are not XML characters.
    if (lead == 0xEF && byte(at + 1) == 0xBF && byte(at + 2) >= 0xBE) return 0;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    if (!continuation(at + 1, low, high) || !continuation(at + 2, 0x80, 0xBF) ||
        !continuation(at + 3, 0x80, 0xBF)) {
      return 0;
    }
    return 4;
  }
  return 0;
}

// The characters a text shows as. A comment may quote the contestant's bytes, so control bytes
// are shown as ^X (as on the terminal), line breaks and tabs as spaces, and bytes that are not
// UTF-8 as U+FFFD: either would make the document unreadable to an XML parser.
std::string displayed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '\t' || c == '\n' || c == '\r') {
        out += ' ';
      } else if (c < 0x20 || c == 0x7F) {
        out += '^';
        out += static_cast<char>(c ^ 0x40);
      } else {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const std::size_t length = utf8_length(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

// Displayed characters as character data or an attribute value.
std::string xml_text(std::string_view shown) {
  std::string out;
  out.reserve(shown.size());
  for (const char c : shown) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string escape(std::string_view text) { return xml_text(displayed(text)); }

// The smallest number at least `from` that is `origin` plus a multiple of `step` (step > 0).
std::int64_t first_at_or_after(std::int64_t from, std::int64_t origin, std::int64_t step) {
  std::int64_t offset = (from - origin) % step;
  if (offset < 0) offset += step;
  return offset == 0 ? from : from + (step - offset);
}

// Advances of DejaVu Sans Bold, the widest of the common sans-serif fonts, in hundredths of an
// em and rounded up: printable ASCII from the space on, then Cyrillic А to я.
constexpr std::uint8_t kAsciiWidths[95] = {
    35, 46,  53, 84, 70, 101, 88, 31,  46, 46, 53, 84, 38, 42,  38, 37, 70, 70,  70,
    70, 70,  70, 70, 70, 70,  70, 40,  40, 84, 84, 84, 59, 100, 78, 77, 74, 84,  69,
    69, 83,  84, 38, 38, 78,  64, 100, 84, 86, 74, 86, 78, 73,  69, 82, 78, 111, 78,
    73, 73,  46, 37, 46, 84,  50, 50,  68, 72, 60, 72, 68, 44,  72, 72, 35, 35,  67,
    35, 105, 72, 69, 72, 72,  50, 60,  48, 72, 66, 93, 65, 66,  59, 72, 37, 72,  84};
constexpr std::uint8_t kCyrillicWidths[64] = {
    78, 77, 77,  64,  90, 69,  123, 72, 84,  84, 82, 84, 100, 84,  86, 84, 74,  74, 69, 78, 100, 78,
    93, 81, 124, 133, 94, 104, 77,  74, 118, 78, 68, 70, 64,  53,  81, 68, 100, 59, 71, 71, 68,  74,
    82, 70, 69,  70,  72, 60,  58,  66, 100, 65, 75, 69, 107, 111, 76, 91, 64,  60, 98, 65};
// Any other character: wider than any of the tables.
constexpr double kOtherWidth = 1.35;
// A margin over the table, for fonts that space their letters a little wider.
constexpr double kWidthMargin = 1.05;

// The code point at `at` and the length of its sequence (text is well-formed once escaped; a
// stray byte counts as one character).
std::pair<std::uint32_t, std::size_t> code_point(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const std::size_t length = utf8_length(text, at);
  if (length == 0) return {byte(at), 1};
  std::uint32_t value = byte(at) & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (byte(at + i) & 0x3Fu);
  return {value, length};
}

double em_width(std::uint32_t code) {
  if (code >= 0x20 && code < 0x7F) return kAsciiWidths[code - 0x20] / 100.0;
  if (code >= 0x410 && code < 0x450) return kCyrillicWidths[code - 0x410] / 100.0;
  return kOtherWidth;
}

// The lines of a title or caption: broken at spaces where it can, inside a word that is longer
// than a line.
std::vector<std::string> wrap(std::string_view text, double width, double size) {
  std::vector<std::string> lines(1);
  double used = 0;
  std::size_t break_at = std::string::npos;  // in the last line: just after its last space
  for (std::size_t at = 0; at < text.size();) {
    const auto [code, length] = code_point(text, at);
    const double advance = em_width(code) * size * kWidthMargin;
    if (used + advance > width && code != ' ' && !lines.back().empty()) {
      std::string& line = lines.back();
      std::string rest;
      if (break_at != std::string::npos && break_at < line.size()) {
        rest = line.substr(break_at);
        line.erase(break_at);
      }
      lines.push_back(rest);
      used = text_width(rest, size);
      break_at = std::string::npos;
    }
    lines.back().append(text.substr(at, length));
    used += advance;
    if (code == ' ') break_at = lines.back().size();
    at += length;
  }
  return lines;
}

enum class Symbol { Swatch, Outline, Dot, Ring };
struct LegendEntry {
  Symbol symbol;
  const char* colour;  // the swatch's fill
  std::string label;
};

// Whether any of the circle's line passes through the window.
bool circle_shows(std::int64_t cx, std::int64_t cy, std::int64_t radius, std::int64_t left,
                  std::int64_t bottom, std::int64_t right, std::int64_t top) {
  if (radius == 0) return false;
  const auto d = [](std::int64_t a) { return static_cast<double>(a); };
  const double near_x = std::max({d(left) - d(cx), 0.0, d(cx) - d(right)});
  const double near_y = std::max({d(bottom) - d(cy), 0.0, d(cy) - d(top)});
  const double far_x = std::max(std::abs(d(left) - d(cx)), std::abs(d(right) - d(cx)));
  const double far_y = std::max(std::abs(d(bottom) - d(cy)), std::abs(d(top) - d(cy)));
  const double r = d(radius);
  return near_x * near_x + near_y * near_y <= r * r && r * r <= far_x * far_x + far_y * far_y;
}

// What the picture shows, each once, in the legend's order.
std::vector<LegendEntry> legend_of(const Picture& picture, std::int64_t radius, bool centre_shows,
                                   bool circle, bool read_x_shows) {
  std::vector<LegendEntry> entries;
  for (const CellMark mark :
       {CellMark::Accepted, CellMark::LastAccepted, CellMark::Offending, CellMark::EarlierTwin,
        CellMark::EarlierFarther, CellMark::Missing, CellMark::Unread, CellMark::Unknown}) {
    std::int64_t number = 0;
    bool shows = false;
    for (const MarkedCell& cell : picture.cells) {
      if (cell.mark != mark || !fill_shows(picture, cell)) continue;
      shows = true;
      if (cell.number > 0) number = cell.number;
    }
    if (!shows) continue;
    const MarkStyle style = style_of(mark);
    const std::string name = style.name;
    entries.push_back({Symbol::Swatch, style.colour,
                       number > 0 ? name + " (pair " + integer(number) + ")" : name});
  }
  if (read_x_shows) {
    entries.push_back({Symbol::Outline, kReadXColour,
                       "x " + integer(*picture.read_x) + " read, its y malformed (pair " +
                           integer(picture.read_x_pair) + ")"});
  }
  if (centre_shows) entries.push_back({Symbol::Dot, nullptr, "centre"});
  if (circle) {
    entries.push_back({Symbol::Ring, nullptr, "circle of the radius (" + integer(radius) + ")"});
  }
  return entries;
}

// Where each entry of the legend stands, from (0, 0): in columns of a third of the width, an
// entry wider than its column taking as many as it needs, a new row where the row is full.
std::vector<std::pair<std::int64_t, std::int64_t>> legend_layout(
    const std::vector<LegendEntry>& entries, std::int64_t width) {
  const std::int64_t column_width = width / kLegendColumns;
  std::vector<std::pair<std::int64_t, std::int64_t>> at;
  std::int64_t column = 0;
  std::int64_t row = 0;
  for (const LegendEntry& entry : entries) {
    const auto needed = static_cast<std::int64_t>(
        std::ceil(static_cast<double>(kSwatch + 8) + text_width(entry.label, kLegendSize)));
    const std::int64_t columns =
        std::min<std::int64_t>((needed + column_width - 1) / column_width, kLegendColumns);
    if (column > 0 && column + columns > kLegendColumns) {
      column = 0;
      ++row;
    }
    at.emplace_back(column * column_width, row * kLegendRow);
    column += columns;
  }
  return at;
}

void append_legend(std::string& svg, const std::vector<LegendEntry>& entries, std::int64_t x0,
                   std::int64_t y0, std::int64_t width) {
  const std::vector<std::pair<std::int64_t, std::int64_t>> layout = legend_layout(entries, width);
  std::size_t index = 0;
  svg +=
      "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"" + integer(kLegendSize) + "\">\n";
  for (const LegendEntry& entry : entries) {
    const std::int64_t x = x0 + layout[index].first;
    const std::int64_t y = y0 + layout[index].second;
    const std::int64_t mid_x = x + kSwatch / 2;
    const std::int64_t mid_y = y + kSwatch / 2;
    if (entry.symbol == Symbol::Swatch) {
      svg += "<rect x=\"" + integer(x) + "\" y=\"" + integer(y) + "\" width=\"" + integer(kSwatch) +
             "\" height=\"" + integer(kSwatch) + "\" fill=\"" + entry.colour + "\" stroke=\"" +
             kLineColour + "\" stroke-width=\"1\"/>\n";
    } else if (entry.symbol == Symbol::Outline) {
      svg += "<rect x=\"" + integer(x + 1) + "\" y=\"" + integer(y + 1) + "\" width=\"" +
             integer(kSwatch - 2) + "\" height=\"" + integer(kSwatch - 2) +
             "\" fill=\"none\" stroke=\"" + entry.colour + "\" stroke-width=\"3\"/>\n";
    } else if (entry.symbol == Symbol::Dot) {
      svg += "<circle cx=\"" + integer(mid_x) + "\" cy=\"" + integer(mid_y) +
             "\" r=\"3\" fill=\"#000000\"/>\n";
    } else {
      svg += "<circle cx=\"" + integer(mid_x) + "\" cy=\"" + integer(mid_y) +
             "\" r=\"6\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/>\n";
    }
    svg += "<text x=\"" + integer(x + kSwatch + 8) + "\" y=\"" + integer(y + kSwatch - 2) + "\">" +
           escape(entry.label) + "</text>\n";
    ++index;
  }
  svg += "</g>\n";
}

// The cell boundaries along one axis that fall in [low, high]: the multiples of the cell size
// through the centre cell's corner, none when they would be too many to draw.
std::vector<std::int64_t> boundaries(std::int64_t low, std::int64_t high, std::int64_t origin,
                                     std::int64_t step) {
  std::vector<std::int64_t> at;
  if (step <= 0) return at;
  const std::int64_t first = first_at_or_after(low, origin, step);
  if (first > high || (high - first) / step >= kMaxLinesPerAxis) return at;
  for (std::int64_t v = first; v <= high; v += step) at.push_back(v);
  return at;
}

// Every how many boundaries one carries its coordinate, so that neighbours' labels stay apart:
// `room` pixels each needs, `apart` pixels between two boundaries.
std::size_t label_step(double room, double apart) {
  if (apart <= 0) return 1;
  const double step = std::ceil((room + kAxisSpacing) / apart);
  return step < 1 ? 1 : static_cast<std::size_t>(std::min(step, 1e9));
}

// The boundaries that carry a label: every `step`-th, counted from the centre cell's corner so
// that it is among them wherever it shows.
bool labelled(std::int64_t at, std::int64_t origin, std::int64_t step, std::size_t every) {
  std::int64_t index = (at - origin) / step;
  const auto n = static_cast<std::int64_t>(every);
  return (index % n + n) % n == 0;
}

}  // namespace

double text_width(std::string_view utf8, double size) {
  double width = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto [code, length] = code_point(utf8, at);
    width += em_width(code) * size * kWidthMargin;
    at += length;
  }
  return width;
}

std::string render_svg(const Picture& picture) {
  const cellcheck::Grid& grid = picture.grid;
  const std::int64_t left = std::min(picture.left, picture.right);
  const std::int64_t right = std::max(picture.left, picture.right);
  const std::int64_t bottom = std::min(picture.bottom, picture.top);
  const std::int64_t top = std::max(picture.bottom, picture.top);
  // A viewBox of zero extent draws nothing at all; one unit keeps the frame visible.
  const std::int64_t width = std::max<std::int64_t>(right - left, 1);
  const std::int64_t height = std::max<std::int64_t>(top - bottom, 1);

  // Rounded to whole pixels, the ratio of the viewport kept along its shorter side.
  std::int64_t grid_w = kGridLongSide;
  std::int64_t grid_h = kGridLongSide;
  if (width >= height) {
    grid_h = std::max<std::int64_t>((kGridLongSide * height + width / 2) / width, 1);
  } else {
    grid_w = std::max<std::int64_t>((kGridLongSide * width + height / 2) / height, 1);
  }
  // Plane units per pixel, so strokes and the dot keep a fixed size on screen.
  const double unit = std::max(static_cast<double>(width) / static_cast<double>(grid_w),
                               static_cast<double>(height) / static_cast<double>(grid_h));
  const double px_per_x = static_cast<double>(grid_w) / static_cast<double>(width);
  const double px_per_y = static_cast<double>(grid_h) / static_cast<double>(height);

  // The cell boundaries, and which of them carry their coordinate.
  const std::int64_t step_x = std::abs(std::int64_t{grid.cell_width});
  const std::int64_t step_y = std::abs(std::int64_t{grid.cell_height});
  const std::vector<std::int64_t> xs = boundaries(left, right, grid.centre_cell_x, step_x);
  const std::vector<std::int64_t> ys = boundaries(bottom, top, grid.centre_cell_y, step_y);
  double widest_x = 0;
  for (const std::int64_t x : xs) widest_x = std::max(widest_x, text_width(integer(x), kAxisSize));
  double widest_y = 0;
  for (const std::int64_t y : ys) widest_y = std::max(widest_y, text_width(integer(y), kAxisSize));
  const std::size_t every_x = label_step(widest_x, static_cast<double>(step_x) * px_per_x);
  const std::size_t every_y =
      label_step(static_cast<double>(kAxisSize), static_cast<double>(step_y) * px_per_y);

  const auto y_label_room = static_cast<std::int64_t>(std::ceil(widest_y)) + kAxisGap;
  const auto y_name_room =
      static_cast<std::int64_t>(std::ceil(text_width("y", kAxisNameSize))) + kAxisNameGap;
  const std::int64_t grid_x = kMargin + y_name_room + y_label_room;
  const std::int64_t doc_w = grid_x + kGridLongSide + kMargin;
  const std::vector<std::string> title =
      wrap(displayed(picture.title), static_cast<double>(doc_w - 2 * kMargin), kTitleSize);
  const auto title_lines = static_cast<std::int64_t>(title.size());
  const std::int64_t grid_y = kMargin + kTitleSize + (title_lines - 1) * kTitleLine + kTitleGap;
  const std::int64_t x_labels_y = grid_y + grid_h + kAxisGap + kAxisSize;
  const std::int64_t x_name_y = x_labels_y + kAxisNameGap + kAxisNameSize;
  const std::int64_t caption_y = x_name_y + 8 + kCaptionSize;
  const std::vector<std::string> caption =
      wrap(displayed(picture.caption), static_cast<double>(doc_w - 2 * kMargin), kCaptionSize);
  const std::int64_t legend_y =
      caption_y + (static_cast<std::int64_t>(caption.size()) - 1) * kCaptionLine + 14;

  const std::int64_t radius = std::abs(std::int64_t{picture.radius});
  const bool centre_shows = grid.centre_x >= left && grid.centre_x <= right &&
                            grid.centre_y >= bottom && grid.centre_y <= top;
  // The read x's column, where any of it lies in the viewport.
  std::int64_t column_left = 0;
  std::int64_t column_right = 0;
  if (picture.read_x) {
    const std::int64_t x_end = std::int64_t{*picture.read_x} + grid.cell_width;
    column_left = std::max(std::min<std::int64_t>(*picture.read_x, x_end), left);
    column_right = std::min(std::max<std::int64_t>(*picture.read_x, x_end), right);
  }
  const bool read_x_shows = picture.read_x && column_left < column_right;
  const std::vector<LegendEntry> legend = legend_of(
      picture, radius, centre_shows,
      circle_shows(grid.centre_x, grid.centre_y, radius, left, bottom, right, top), read_x_shows);
  const std::int64_t legend_rows =
      legend.empty() ? 0
                     : legend_layout(legend, doc_w - 2 * kMargin).back().second / kLegendRow + 1;
  const std::int64_t doc_h = legend_y + legend_rows * kLegendRow + kMargin;

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + integer(doc_w) +
         "\" height=\"" + integer(doc_h) + "\" viewBox=\"0 0 " + integer(doc_w) + " " +
         integer(doc_h) + "\">\n";
  svg += "<title>" + escape(picture.title) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + integer(doc_w) + "\" height=\"" + integer(doc_h) +
         "\" fill=\"#ffffff\"/>\n";
  // Spaces kept as written: the verdict's comment may start with one. One line a tspan.
  svg += "<text id=\"title\" x=\"" + integer(kMargin) + "\" y=\"" + integer(kMargin + kTitleSize) +
         "\" font-family=\"sans-serif\" font-size=\"" + integer(kTitleSize) +
         "\" font-weight=\"bold\" xml:space=\"preserve\">";
  for (std::size_t i = 0; i < title.size(); ++i) {
    svg += "<tspan x=\"" + integer(kMargin) + "\" y=\"" +
           integer(kMargin + kTitleSize + static_cast<std::int64_t>(i) * kTitleLine) + "\">" +
           xml_text(title[i]) + "</tspan>";
  }
  svg += "</text>\n";

  svg += "<svg id=\"grid\" x=\"" + integer(grid_x) + "\" y=\"" + integer(grid_y) + "\" width=\"" +
         integer(grid_w) + "\" height=\"" + integer(grid_h) + "\" viewBox=\"" + integer(left) +
         " " + integer(-top) + " " + integer(width) + " " + integer(height) +
         "\" preserveAspectRatio=\"none\">\n";
  svg += "<rect x=\"" + integer(left) + "\" y=\"" + integer(-top) + "\" width=\"" + integer(width) +
         "\" height=\"" + integer(height) + "\" fill=\"#ffffff\"/>\n";

  // Fills first, by layer; a stable sort keeps the caller's order within a layer.
  std::vector<const MarkedCell*> fills;
  fills.reserve(picture.cells.size());
  for (const MarkedCell& cell : picture.cells) fills.push_back(&cell);
  std::stable_sort(fills.begin(), fills.end(), [](const MarkedCell* a, const MarkedCell* b) {
    return style_of(a->mark).layer < style_of(b->mark).layer;
  });
  // The numbers go over everything, in document pixels: (x, y) of the text's middle.
  struct Number {
    double x, y;
    std::int64_t value;
  };
  std::vector<Number> numbers;
  const auto pixel_x = [&](double x) {
    return static_cast<double>(grid_x) + (x - static_cast<double>(left)) * px_per_x;
  };
  const auto pixel_y = [&](double y) {
    return static_cast<double>(grid_y) + (static_cast<double>(top) - y) * px_per_y;
  };
  for (const MarkedCell* cell : fills) {
    const std::int64_t x_end = std::int64_t{cell->x} + grid.cell_width;
    const std::int64_t y_end = std::int64_t{cell->y} + grid.cell_height;
    const std::int64_t x0 = std::min<std::int64_t>(cell->x, x_end);
    const std::int64_t x1 = std::max<std::int64_t>(cell->x, x_end);
    const std::int64_t y0 = std::min<std::int64_t>(cell->y, y_end);
    const std::int64_t y1 = std::max<std::int64_t>(cell->y, y_end);
    const double mid_x = (static_cast<double>(x0) + static_cast<double>(x1)) / 2;
    const double mid_y = (static_cast<double>(y0) + static_cast<double>(y1)) / 2;
    const double inset_x = static_cast<double>(x1 - x0) / 5;
    const double inset_y = static_cast<double>(y1 - y0) / 5;
    const bool over_its_twin =
        cell->mark == CellMark::Offending &&
        std::any_of(picture.cells.begin(), picture.cells.end(), [&](const MarkedCell& other) {
          return other.mark == CellMark::EarlierTwin && other.x == cell->x && other.y == cell->y;
        });
    const bool under_the_offending =
        cell->mark == CellMark::EarlierTwin &&
        std::any_of(picture.cells.begin(), picture.cells.end(), [&](const MarkedCell& other) {
          return other.mark == CellMark::Offending && other.x == cell->x && other.y == cell->y;
        });
    if (cell->number > 0) {
      // A twin under its repeat shows its number in its rim, above the repeat's.
      numbers.push_back(
          {pixel_x(mid_x),
           pixel_y(under_the_offending ? static_cast<double>(y1) - inset_y / 2 : mid_y),
           cell->number});
    }
    if (over_its_twin) {
      // A repeat names the same cell twice: the offending one is drawn inside its twin, so that
      // both colours show.
      svg += "<rect x=\"" + decimal(static_cast<double>(x0) + inset_x) + "\" y=\"" +
             decimal(static_cast<double>(-y1) + inset_y) + "\" width=\"" +
             decimal(static_cast<double>(x1 - x0) - 2 * inset_x) + "\" height=\"" +
             decimal(static_cast<double>(y1 - y0) - 2 * inset_y) + "\" fill=\"" +
             style_of(cell->mark).colour + "\"/>\n";
      continue;
    }
    svg += "<rect x=\"" + integer(x0) + "\" y=\"" + integer(-y1) + "\" width=\"" +
           integer(x1 - x0) + "\" height=\"" + integer(y1 - y0) + "\" fill=\"" +
           style_of(cell->mark).colour + "\"/>\n";
  }

  std::string path;
  for (const std::int64_t x : xs)
    path += "M" + integer(x) + " " + integer(-top) + "V" + integer(-bottom);
  for (const std::int64_t y : ys)
    path += "M" + integer(left) + " " + integer(-y) + "H" + integer(right);
  if (!path.empty()) {
    svg += "<path id=\"cell-lines\" d=\"" + path + "\" fill=\"none\" stroke=\"" + kLineColour +
           "\" stroke-width=\"" + decimal(unit) + "\"/>\n";
  }

  if (read_x_shows) {
    svg += "<rect id=\"read-x\" x=\"" + integer(column_left) + "\" y=\"" + integer(-top) +
           "\" width=\"" + integer(column_right - column_left) + "\" height=\"" + integer(height) +
           "\" fill=\"none\" stroke=\"" + kReadXColour + "\" stroke-width=\"" + decimal(3 * unit) +
           "\"/>\n";
  }

  svg += "<circle id=\"radius\" cx=\"" + integer(grid.centre_x) + "\" cy=\"" +
         integer(-std::int64_t{grid.centre_y}) + "\" r=\"" + integer(radius) +
         "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" + decimal(2 * unit) + "\"/>\n";
  svg += "<circle id=\"centre\" cx=\"" + integer(grid.centre_x) + "\" cy=\"" +
         integer(-std::int64_t{grid.centre_y}) + "\" r=\"" + decimal(3 * unit) +
         "\" fill=\"#000000\"/>\n";
  svg += "</svg>\n";

  // The grid area's frame, outside it by half a pixel so it covers none of its pixels.
  svg += "<rect x=\"" + decimal(static_cast<double>(grid_x) - 0.5) + "\" y=\"" +
         decimal(static_cast<double>(grid_y) - 0.5) + "\" width=\"" + integer(grid_w + 1) +
         "\" height=\"" + integer(grid_h + 1) + "\" fill=\"none\" stroke=\"" + kLineColour +
         "\" stroke-width=\"1\"/>\n";

  // The coordinates of the boundaries: x below the grid, y to its left.
  svg += "<g id=\"axis-x\" font-family=\"sans-serif\" font-size=\"" + integer(kAxisSize) +
         "\" text-anchor=\"middle\" fill=\"#424242\">\n";
  for (const std::int64_t x : xs) {
    if (!labelled(x, grid.centre_cell_x, step_x, every_x)) continue;
    svg += "<text x=\"" + decimal(pixel_x(static_cast<double>(x))) + "\" y=\"" +
           integer(x_labels_y) + "\">" + integer(x) + "</text>\n";
  }
  svg += "</g>\n";
  svg += "<g id=\"axis-y\" font-family=\"sans-serif\" font-size=\"" + integer(kAxisSize) +
         "\" text-anchor=\"end\" fill=\"#424242\">\n";
  for (const std::int64_t y : ys) {
    if (!labelled(y, grid.centre_cell_y, step_y, every_y)) continue;
    svg += "<text x=\"" + integer(grid_x - kAxisGap) + "\" y=\"" +
           decimal(pixel_y(static_cast<double>(y)) + 0.35 * kAxisSize) + "\">" + integer(y) +
           "</text>\n";
  }
  svg += "</g>\n";

  // Pair numbers, dark on a light halo, legible over any fill.
  if (!numbers.empty()) {
    svg += "<g id=\"pair-numbers\" font-family=\"sans-serif\" font-size=\"" + integer(kNumberSize) +
           "\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#000000\" stroke=\"#ffffff\" "
           "stroke-width=\"3\" paint-order=\"stroke\">\n";
    for (const Number& number : numbers) {
      svg += "<text x=\"" + decimal(number.x) + "\" y=\"" + decimal(number.y + 0.35 * kNumberSize) +
             "\">" + integer(number.value) + "</text>\n";
    }
    svg += "</g>\n";
  }

  // The axes' names: x centred under its coordinates, y level with the grid's middle.
  svg += "<g id=\"axis-names\" font-family=\"sans-serif\" font-size=\"" + integer(kAxisNameSize) +
         "\" font-style=\"italic\" fill=\"#424242\">\n";
  svg += "<text x=\"" + integer(grid_x + grid_w / 2) + "\" y=\"" + integer(x_name_y) +
         "\" text-anchor=\"middle\">x</text>\n";
  svg += "<text x=\"" + integer(kMargin) + "\" y=\"" +
         integer(grid_y + grid_h / 2 + kAxisNameSize / 3) + "\">y</text>\n";
  svg += "</g>\n";

  svg += "<text id=\"caption\" x=\"" + integer(kMargin) + "\" y=\"" + integer(caption_y) +
         "\" font-family=\"sans-serif\" font-size=\"" + integer(kCaptionSize) +
         "\" xml:space=\"preserve\">";
  for (std::size_t i = 0; i < caption.size(); ++i) {
    svg += "<tspan x=\"" + integer(kMargin) + "\" y=\"" +
           integer(caption_y + static_cast<std::int64_t>(i) * kCaptionLine) + "\">" +
           xml_text(caption[i]) + "</tspan>";
  }
  svg += "</text>\n";
  append_legend(svg, legend, kMargin, legend_y, doc_w - 2 * kMargin);
  svg += "</svg>\n";
  return svg;
}

}  // namespace explain
