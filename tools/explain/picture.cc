#include "tools/explain/picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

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
constexpr std::int64_t kLegendEntries = 6;
constexpr std::int64_t kSwatch = 14;
// More boundary lines than this along one axis would be a grey wash, not lines: they are left out,
// which also bounds the document for a viewport far larger than it should be.
constexpr std::int64_t kMaxLinesPerAxis = 2048;

constexpr const char* kLineColour = "#9e9e9e";

const char* mark_colour(CellMark mark) {
  switch (mark) {
    case CellMark::Accepted:
      return "#43a047";
    case CellMark::Offending:
      return "#e53935";
    case CellMark::EarlierTwin:
      return "#fb8c00";
    case CellMark::Missing:
      return "#1e88e5";
  }
  return "#000000";
}

// Fills are painted in this order, so where two marks name one cell (a repeated cell is its own
// earlier twin; an offending cell may also be one that is missing) the fault shows on top.
int mark_layer(CellMark mark) {
  switch (mark) {
    case CellMark::Accepted:
      return 0;
    case CellMark::Missing:
      return 1;
    case CellMark::EarlierTwin:
      return 2;
    case CellMark::Offending:
      return 3;
  }
  return 0;
}

std::string integer(std::int64_t value) { return std::to_string(value); }

// Fixed notation with trailing zeros trimmed: SVG readers need not accept exponents everywhere.
std::string decimal(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  std::string text = buffer;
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

// Text for character data or an attribute value. A comment may quote the contestant's bytes, so
// control bytes are shown as ^X (as on the terminal) and bytes that are not UTF-8 as U+FFFD: either
// would make the document unreadable to an XML parser.
std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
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
        case '\t':
        case '\n':
        case '\r':
          out += ' ';
          break;
        default:
          if (c < 0x20 || c == 0x7F) {
            out += '^';
            out += static_cast<char>(c ^ 0x40);
          } else {
            out += static_cast<char>(c);
          }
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

// The smallest number at least `from` that is `origin` plus a multiple of `step` (step > 0).
std::int64_t first_at_or_after(std::int64_t from, std::int64_t origin, std::int64_t step) {
  std::int64_t offset = (from - origin) % step;
  if (offset < 0) offset += step;
  return offset == 0 ? from : from + (step - offset);
}

void append_legend(std::string& svg, std::int64_t x0, std::int64_t y0, std::int64_t radius) {
  enum class Symbol { Swatch, Dot, Ring };
  struct Entry {
    Symbol symbol;
    const char* colour;  // the swatch's fill
    std::string label;
  };
  const Entry entries[] = {
      {Symbol::Swatch, mark_colour(CellMark::Accepted), "accepted"},
      {Symbol::Swatch, mark_colour(CellMark::Offending), "offending"},
      {Symbol::Swatch, mark_colour(CellMark::EarlierTwin), "earlier twin"},
      {Symbol::Swatch, mark_colour(CellMark::Missing), "missing"},
      {Symbol::Dot, nullptr, "centre"},
      {Symbol::Ring, nullptr, "circle of the radius (" + integer(radius) + ")"},
  };
  static_assert(std::size(entries) == kLegendEntries, "the layout reserves rows for each entry");
  const std::int64_t column_width = kGridLongSide / kLegendColumns;
  std::int64_t index = 0;
  svg +=
      "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"" + integer(kLegendSize) + "\">\n";
  for (const Entry& entry : entries) {
    const std::int64_t x = x0 + (index % kLegendColumns) * column_width;
    const std::int64_t y = y0 + (index / kLegendColumns) * kLegendRow;
    const std::int64_t mid_x = x + kSwatch / 2;
    const std::int64_t mid_y = y + kSwatch / 2;
    if (entry.symbol == Symbol::Swatch) {
      svg += "<rect x=\"" + integer(x) + "\" y=\"" + integer(y) + "\" width=\"" + integer(kSwatch) +
             "\" height=\"" + integer(kSwatch) + "\" fill=\"" + entry.colour + "\" stroke=\"" +
             kLineColour + "\" stroke-width=\"1\"/>\n";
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

}  // namespace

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

  const std::int64_t doc_w = kGridLongSide + 2 * kMargin;
  const std::int64_t grid_x = kMargin;
  const std::int64_t grid_y = kMargin + kTitleSize + 12;
  const std::int64_t caption_y = grid_y + grid_h + 8 + kCaptionSize;
  const std::int64_t legend_y = caption_y + 14;
  const std::int64_t legend_rows = (kLegendEntries + kLegendColumns - 1) / kLegendColumns;
  const std::int64_t doc_h = legend_y + legend_rows * kLegendRow + kMargin;

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + integer(doc_w) +
         "\" height=\"" + integer(doc_h) + "\" viewBox=\"0 0 " + integer(doc_w) + " " +
         integer(doc_h) + "\">\n";
  svg += "<title>" + escape(picture.title) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + integer(doc_w) + "\" height=\"" + integer(doc_h) +
         "\" fill=\"#ffffff\"/>\n";
  // Spaces kept as written: the verdict's comment may start with one.
  svg += "<text id=\"title\" x=\"" + integer(kMargin) + "\" y=\"" + integer(kMargin + kTitleSize) +
         "\" font-family=\"sans-serif\" font-size=\"" + integer(kTitleSize) +
         "\" font-weight=\"bold\" xml:space=\"preserve\">" + escape(picture.title) + "</text>\n";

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
    return mark_layer(a->mark) < mark_layer(b->mark);
  });
  for (const MarkedCell* cell : fills) {
    const std::int64_t x_end = std::int64_t{cell->x} + grid.cell_width;
    const std::int64_t y_end = std::int64_t{cell->y} + grid.cell_height;
    const std::int64_t x0 = std::min<std::int64_t>(cell->x, x_end);
    const std::int64_t x1 = std::max<std::int64_t>(cell->x, x_end);
    const std::int64_t y0 = std::min<std::int64_t>(cell->y, y_end);
    const std::int64_t y1 = std::max<std::int64_t>(cell->y, y_end);
    const bool over_its_twin =
        cell->mark == CellMark::Offending &&
        std::any_of(picture.cells.begin(), picture.cells.end(), [&](const MarkedCell& other) {
          return other.mark == CellMark::EarlierTwin && other.x == cell->x && other.y == cell->y;
        });
    if (over_its_twin) {
      // A repeat names the same cell twice: the offending one is drawn inside its twin, so that
      // both colours show.
      const double inset_x = static_cast<double>(x1 - x0) / 5;
      const double inset_y = static_cast<double>(y1 - y0) / 5;
      svg += "<rect x=\"" + decimal(static_cast<double>(x0) + inset_x) + "\" y=\"" +
             decimal(static_cast<double>(-y1) + inset_y) + "\" width=\"" +
             decimal(static_cast<double>(x1 - x0) - 2 * inset_x) + "\" height=\"" +
             decimal(static_cast<double>(y1 - y0) - 2 * inset_y) + "\" fill=\"" +
             mark_colour(cell->mark) + "\"/>\n";
      continue;
    }
    svg += "<rect x=\"" + integer(x0) + "\" y=\"" + integer(-y1) + "\" width=\"" +
           integer(x1 - x0) + "\" height=\"" + integer(y1 - y0) + "\" fill=\"" +
           mark_colour(cell->mark) + "\"/>\n";
  }

  // Cell boundaries: the multiples of the cell size through the centre cell's corner.
  std::string path;
  const std::int64_t step_x = std::abs(std::int64_t{grid.cell_width});
  const std::int64_t step_y = std::abs(std::int64_t{grid.cell_height});
  if (step_x > 0) {
    const std::int64_t first = first_at_or_after(left, grid.centre_cell_x, step_x);
    if (first <= right && (right - first) / step_x < kMaxLinesPerAxis) {
      for (std::int64_t x = first; x <= right; x += step_x) {
        path += "M" + integer(x) + " " + integer(-top) + "V" + integer(-bottom);
      }
    }
  }
  if (step_y > 0) {
    const std::int64_t first = first_at_or_after(bottom, grid.centre_cell_y, step_y);
    if (first <= top && (top - first) / step_y < kMaxLinesPerAxis) {
      for (std::int64_t y = first; y <= top; y += step_y) {
        path += "M" + integer(left) + " " + integer(-y) + "H" + integer(right);
      }
    }
  }
  if (!path.empty()) {
    svg += "<path id=\"cell-lines\" d=\"" + path + "\" fill=\"none\" stroke=\"" + kLineColour +
           "\" stroke-width=\"" + decimal(unit) + "\"/>\n";
  }

  const std::int64_t radius = std::abs(std::int64_t{picture.radius});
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
  svg += "<text id=\"caption\" x=\"" + integer(kMargin) + "\" y=\"" + integer(caption_y) +
         "\" font-family=\"sans-serif\" font-size=\"" + integer(kCaptionSize) +
         "\" xml:space=\"preserve\">" + escape(picture.caption) + "</text>\n";
  append_legend(svg, kMargin, legend_y, radius);
  svg += "</svg>\n";
  return svg;
}

}  // namespace explain
