// The explain tool's picture: the grid near the fault as SVG, with the centre, the circle of the
// radius, the listed cells and the missing ones. It holds only a viewport of a few hundred cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cellcheck/cell_distance.h"

namespace explain {

// How a cell is drawn. Beside the pairs the output listed: the cells it left out (Missing), those
// within the radius the check stopped before reaching (Unread), and those past the bytes kept,
// of which nothing is known (Unknown).
enum class CellMark {
  Accepted,
  Offending,
  EarlierTwin,     // a repeat's first listing
  EarlierFarther,  // the pair a wrong order follows, farther from the centre
  LastAccepted,    // the last pair accepted before a malformed token
  Missing,
  Unread,
  Unknown
};

// A cell by its lower corner, as the contestant names it, and how it is drawn.
struct MarkedCell {
  std::int32_t x = 0;
  std::int32_t y = 0;
  CellMark mark = CellMark::Accepted;
  std::int64_t number = 0;  // the pair's number, written on the cell; 0 for none
};

struct Picture {
  cellcheck::Grid grid;
  std::int32_t radius = 0;
  std::string title;    // UTF-8: the verdict's name and comment
  std::string caption;  // UTF-8: what part of the grid the viewport shows
  // The viewport in plane coordinates: from (left, bottom) to (right, top), cell boundaries
  // included; the cells drawn are those whose rectangle lies in it.
  std::int64_t left = 0;
  std::int64_t bottom = 0;
  std::int64_t right = 0;
  std::int64_t top = 0;
  std::vector<MarkedCell> cells;  // inside the viewport only
  // The x a pair's malformed y followed, drawn as the column of the cells it names, with that
  // pair's number; none for other faults.
  std::optional<std::int32_t> read_x;
  std::int64_t read_x_pair = 0;
};

// The picture as a standalone SVG document. The grid is drawn inside a nested
// <svg id="grid" x=... y=... width=... height=... viewBox="left -top (right-left) (top-bottom)">,
// in plane units with y pointing up (plane point (px, py) is drawn at (px, -py)), so a reader
// can find any plane point's pixel from those attributes alone. The title and the caption are
// wrapped to the document's width, the cell boundaries carry their coordinates beside the grid
// (as many as fit apart) and the axes their names, a numbered cell carries its number, and the
// legend names only what can be seen: a mark wholly under another's is left out of it.
std::string render_svg(const Picture& picture);

// The width in pixels that `utf8` takes in a sans-serif font of `size` pixels, estimated from
// above: the widest common fonts' bold letters are no wider. The picture lays its texts out by
// it, having no font at hand.
double text_width(std::string_view utf8, double size);

}  // namespace explain
