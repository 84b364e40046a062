/*
 * Checks the SVG text that render_svg produces and the viewport arithmetic behind it. The
 * rendering tests mostly start from example_picture(), change the fields under test, render, and
 * read the result back. parse_tags turns the string into a flat list of tags, from which grid_tags
 * and grid_svg pick the nested grid, while text_of, spans_of, title_lines and labels_of search the
 * string itself for shown text. Positions inside the grid are in plane units with y negated;
 * labels around it are in page pixels, so tests convert through the grid's x, y, width and height.
 * The last tests call the viewport functions directly, with no picture. No test leaves state for
 * another.
 */
#include "tools/explain/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "cellcheck/cell_distance.h"
#include "tools/explain/viewport.h"

namespace explain {
namespace {

// One tag of the document, as far as these tests need to read it.
struct Tag {
  std::string name;
  std::map<std::string, std::string> attributes;
  // Set for "</g>"; self_closing is set for "<rect .../>". A tag with neither flag opens an
  // element that a later closing tag must end, which is how the nesting check tells them apart.
  bool closing = false;
  bool self_closing = false;
  // Where the tag's '<' stands in the string that was parsed. It lets a test go back from a tag to
  // the text after it, and means nothing in any other string.
  std::size_t offset = 0;
};

// The document's tags in order; a malformed tag fails the test that reads it.
std::vector<Tag> parse_tags(const std::string& svg) {
  std::vector<Tag> tags;
  std::size_t at = 0;
  while ((at = svg.find('<', at)) != std::string::npos) {
    // The XML declaration ends in "?>" and has no closing tag, so it is skipped and never enters
    // the list. That makes the first listed tag the root.
    if (svg.compare(at, 2, "<?") == 0) {
      at = svg.find("?>", at);
      EXPECT_NE(at, std::string::npos) << "unterminated declaration";
      if (at == std::string::npos) break;
      continue;
    }
    // The tag is taken to end at the first '>', so an attribute value holding a raw '>' would be
    // cut short and then fail the leftover check below. The renderer has to escape it for these
    // tests to pass.
    const std::size_t end = svg.find('>', at);
    // The function returns a value, so a fatal ASSERT cannot be used here. The failure is recorded
    // and the break then ends the scan, because the code below needs a real end position.
    EXPECT_NE(end, std::string::npos) << "unterminated tag at " << at;
    if (end == std::string::npos) break;
    Tag tag;
    tag.offset = at;
    std::string body = svg.substr(at + 1, end - at - 1);
    if (!body.empty() && body.front() == '/') {
      tag.closing = true;
      body.erase(0, 1);
    }
    if (!body.empty() && body.back() == '/') {
      tag.self_closing = true;
      body.pop_back();
    }
    // A tag without attributes, such as "g", has no space in it. find then gives npos, the largest
    // size, and the minimum makes the whole body the name.
    const std::size_t name_end = std::min(body.find(' '), body.size());
    tag.name = body.substr(0, name_end);
    static const std::regex attribute(R"re(\s*([A-Za-z_:][-A-Za-z0-9_:.]*)="([^"<]*)")re");
    std::string rest = body.substr(name_end);
    std::smatch match;
    // match_continuous makes each match begin exactly where the last one ended. Without it the
    // search would jump over stray text between attributes, and the check for leftovers after the
    // loop would not see it.
    while (std::regex_search(rest, match, attribute, std::regex_constants::match_continuous)) {
      tag.attributes[match[1]] = match[2];
      // This must come after both captures are stored: match holds iterators into rest, and the
      // assignment invalidates them.
      rest = match.suffix();
    }
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](char c) { return c == ' '; }))
        << "unreadable attributes in <" << body << ">";
    tags.push_back(tag);
    at = end + 1;
  }
  return tags;
}

// The attribute's value, or "" where the tag has none.
std::string attribute(const Tag& tag, const std::string& name) {
  const auto found = tag.attributes.find(name);
  // A missing attribute and an empty one look the same here. Tests that must tell them apart use
  // attributes.at, which throws when the name is absent, or attributes.count.
  return found == tag.attributes.end() ? "" : found->second;
}

// The tags between <svg id="grid"> and its closing tag.
std::vector<Tag> grid_tags(const std::vector<Tag>& tags) {
  std::vector<Tag> inside;
  bool in_grid = false;
  for (const Tag& tag : tags) {
    if (tag.name == "svg" && !tag.closing && attribute(tag, "id") == "grid") {
      in_grid = true;
    } else if (in_grid && tag.name == "svg" && tag.closing) {
      // The first closing svg tag ends the grid, which holds as long as nothing inside the grid
      // opens an svg of its own. Neither the grid's opening tag nor its closing tag is returned.
      return inside;
    } else if (in_grid) {
      inside.push_back(tag);
    }
  }
  ADD_FAILURE() << "no <svg id=\"grid\"> with a closing tag";
  return inside;
}

// Finds the opening tag of the nested grid, or nullptr. The pointer refers to an element of the
// vector passed in, so the caller has to keep that vector in a variable; passing the result of
// parse_tags directly would leave the pointer dangling.
const Tag* grid_svg(const std::vector<Tag>& tags) {
  for (const Tag& tag : tags) {
    if (tag.name == "svg" && attribute(tag, "id") == "grid") {
      return &tag;
    }
  }
  return nullptr;
}

// Counts the places where `what` starts in the text. The search resumes one character on, so
// overlapping matches would count separately, but the markup strings searched for here cannot
// overlap themselves.
std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The text between <text id="..."> and </text>.
std::string text_of(const std::string& svg, const std::string& id) {
  // The search string stops after the id, so further attributes may follow it in the tag. A
  // missing element gives a readable placeholder instead of an empty string, so a failed
  // comparison names the id.
  const std::string open = "<text id=\"" + id + "\"";
  const std::size_t tag = svg.find(open);
  if (tag == std::string::npos) return "(no text " + id + ")";
  const std::size_t from = svg.find('>', tag) + 1;
  return svg.substr(from, svg.find("</text>", from) - from);
}

// A wrapped text's lines (the title, the caption), one <tspan> each, joined: the text it shows,
// as escaped.
std::string spans_of(const std::string& svg, const std::string& id) {
  const std::string inside = text_of(svg, id);
  std::string joined;
  for (std::size_t at = inside.find("<tspan"); at != std::string::npos;
       at = inside.find("<tspan", at + 1)) {
    // Skips the attributes of the tspan, so only its content is joined. Nothing is put between the
    // lines: a space at a break has to be inside one of the spans for the joined text to equal the
    // original.
    const std::size_t from = inside.find('>', at) + 1;
    joined += inside.substr(from, inside.find("</tspan>", from) - from);
  }
  return joined;
}

// The examples' grid: 2×3 cells, radius 3 around (5, 4), centre cell (4, 3).
Picture example_picture() {
  Picture picture;
  picture.grid = cellcheck::make_grid(2, 3, 5, 4);
  picture.radius = 3;
  picture.title = "WA  Нарушен порядок";
  picture.caption = "x -2 to 12, y -3 to 12";
  // The edges fall on cell boundaries: 14 units make 7 columns of width 2, and 15 units make 5
  // rows of height 3. Tests that scale by 14 and 15 depend on these four values.
  picture.left = -2;
  picture.bottom = -3;
  picture.right = 12;
  picture.top = 12;
  picture.cells = {{6, 3, CellMark::Accepted},
                   {4, 3, CellMark::Offending},
                   {2, 3, CellMark::Missing},
                   {4, 0, CellMark::EarlierTwin}};
  return picture;
}

// Runs the same structural checks on an ordinary picture and on extreme ones: balanced and
// properly nested tags, one root with one nested svg, and no unescaped ampersand.
TEST(RenderSvgTest, DocumentIsWellFormed) {
  struct Case {
    const char* name;
    Picture picture;
  };
  // All four edges stay 0, so this viewport has no width or height and there are no cells or
  // texts. The renderer must still finish the document, although a ratio of the sides has no
  // meaning here.
  Picture empty;
  empty.grid = cellcheck::make_grid(1, 1, 0, 0);
  Picture flipped = example_picture();
  flipped.grid = cellcheck::make_grid(-2, -3, 5, 4);
  Picture far = example_picture();
  far.grid = cellcheck::make_grid(32767, 32767, -32768, 32767);
  far.radius = -32768;
  // The viewport starts at the least 32-bit x, and its top, 2147352577 + 262136 = 2147614713, lies
  // above the greatest 32-bit value. The centre is far outside it, and the radius is negative.
  far.left = -2147483648LL;
  far.right = far.left + 10 * 32767LL;
  far.bottom = 2147352577LL;
  far.top = far.bottom + 8 * 32767LL;
  far.cells = {{-2147450880, 2147385344, CellMark::Accepted}};
  const std::vector<Case> cases = {
      {"empty", empty}, {"example", example_picture()}, {"negative sizes", flipped}, {"far", far}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = render_svg(c.picture);
    // rfind with position 0 can match only at the start of the string, so this asks whether the
    // document begins with the declaration.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_EQ(count_of(svg, "<svg "), count_of(svg, "</svg>"));
    EXPECT_EQ(count_of(svg, "<svg "), 2u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    // Every tag closes the one opened last, and the document ends where its root does.
    std::vector<std::string> open;
    const std::vector<Tag> tags = parse_tags(svg);
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags.front().name, "svg");
    EXPECT_EQ(attribute(tags.front(), "xmlns"), "http://www.w3.org/2000/svg");
    for (const Tag& tag : tags) {
      if (tag.closing) {
        // Fatal, because back() on an empty vector on the next line would be undefined behaviour.
        ASSERT_FALSE(open.empty()) << "</" << tag.name << "> closes nothing";
        EXPECT_EQ(open.back(), tag.name);
        open.pop_back();
        if (open.empty()) {
          // Compares addresses, not contents: the loop variable refers to the vector's own
          // elements, so the two agree only at the last tag. An earlier tag that empties the stack
          // would mean the root closed too soon.
          EXPECT_EQ(&tag, &tags.back()) << "content after the root";
        }
      } else if (!tag.self_closing) {
        open.push_back(tag.name);
      }
    }
    EXPECT_TRUE(open.empty());
    // Every ampersand starts an entity.
    static const std::regex loose_ampersand("&(?!(amp|lt|gt|quot|apos);)");
    // The pattern accepts the five named entities and nothing else, so a numeric reference such as
    // "&#10;" would also count as loose.
    EXPECT_FALSE(std::regex_search(svg, loose_ampersand));
  }
}

// The viewBox is "left -top width height". Negating y turns the top edge into the smallest drawn
// y: for y from -3 to 12 the box starts at -12 and is 15 high. Several cases have edges outside
// the 32-bit range, so both the negation and the differences need 64 bits.
TEST(RenderSvgTest, GridViewBoxIsTheViewportWithYUp) {
  struct Case {
    std::int64_t left, bottom, right, top;
    const char* view_box;
  };
  const std::vector<Case> cases = {
      {-2, -3, 12, 12, "-2 -12 14 15"},
      {0, 0, 640, 10, "0 -10 640 10"},
      {-10, 5, -4, 1000, "-10 -1000 6 995"},
      {-2147483648LL, -2147483649LL, -2147418114LL, -2147352577LL,
       "-2147483648 2147352577 65534 131072"},
      {2147483646, 2147483646, 2147549180, 2147581950, "2147483646 -2147581950 65534 98304"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view_box);
    Picture picture = example_picture();
    // The example's cells lie outside most of these viewports, and a picture is meant to hold only
    // cells inside its own.
    picture.cells.clear();
    picture.left = c.left;
    picture.bottom = c.bottom;
    picture.right = c.right;
    picture.top = c.top;
    const std::vector<Tag> tags = parse_tags(render_svg(picture));
    const Tag* grid = grid_svg(tags);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->attributes.at("viewBox"), c.view_box);
    for (const char* name : {"x", "y", "width", "height"}) {
      EXPECT_EQ(grid->attributes.count(name), 1u) << name;
    }
    // Whole pixels, the longer side fixed, the viewport's ratio kept to a pixel.
    const double w = std::stod(grid->attributes.at("width"));
    const double h = std::stod(grid->attributes.at("height"));
    const double span_x = static_cast<double>(c.right - c.left);
    const double span_y = static_cast<double>(c.top - c.bottom);
    // The longer side is 640 and the other follows the ratio, within half a pixel. For 14 by 15
    // units the height is 640 and the width 597.33, so 597 passes; for 6 by 995 the width is 3.86,
    // so 4 passes and a truncated 3 would not.
    EXPECT_EQ(std::max(w, h), 640.0);
    if (span_x >= span_y) {
      EXPECT_NEAR(h, 640.0 * span_y / span_x, 0.5 + 1e-9);
    } else {
      EXPECT_NEAR(w, 640.0 * span_x / span_y, 0.5 + 1e-9);
    }
  }
}

// A rect is placed by its upper left corner on the page, which is the cell's upper edge negated.
// Cell (6, 3) reaches from y 3 to 6 and gets y -6; cell (4, 0) reaches up to 3 and gets -3. Each
// of the four marks occurs once, so the fill colour is enough to find its rect.
TEST(RenderSvgTest, OneRectPerMarkedCellInItsColour) {
  const Picture picture = example_picture();
  const std::vector<Tag> tags = grid_tags(parse_tags(render_svg(picture)));
  struct Case {
    MarkedCell cell;
    const char* fill;
    const char* x;
    const char* y;
  };
  const std::vector<Case> cases = {
      {{6, 3, CellMark::Accepted}, "#43a047", "6", "-6"},
      {{4, 3, CellMark::Offending}, "#e53935", "4", "-6"},
      {{2, 3, CellMark::Missing}, "#1e88e5", "2", "-6"},
      {{4, 0, CellMark::EarlierTwin}, "#fb8c00", "4", "-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    std::vector<const Tag*> rects;
    for (const Tag& tag : tags) {
      if (tag.name == "rect" && attribute(tag, "fill") == c.fill) {
        rects.push_back(&tag);
      }
    }
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->attributes.at("x"), c.x);
    EXPECT_EQ(rects[0]->attributes.at("y"), c.y);
    EXPECT_EQ(rects[0]->attributes.at("width"), "2");
    EXPECT_EQ(rects[0]->attributes.at("height"), "3");
  }
  // Beside the cells only the white background is a rect in the grid.
  const std::size_t rect_count = static_cast<std::size_t>(
      std::count_if(tags.begin(), tags.end(), [](const Tag& tag) { return tag.name == "rect"; }));
  // The count holds because the example sets no read_x; the outline of that column would be one
  // more rect in the grid.
  EXPECT_EQ(rect_count, picture.cells.size() + 1);
}

TEST(RenderSvgTest, TextsAreEscaped) {
  struct Case {
    const char* raw;
    const char* shown;
  };
  // Beyond the XML entities, the cases fix what happens to bytes XML cannot carry. A control
  // character becomes a caret and a letter, while tab, carriage return and line feed become one
  // space each. Each byte that is not valid UTF-8 becomes one U+FFFD, so the three bytes of an
  // encoded surrogate give three of them.
  const std::vector<Case> cases = {
      {"a < b & \"c\" > 'd'", "a &lt; b &amp; &quot;c&quot; &gt; &apos;d&apos;"},
      {"PE Вместо \"three\" ожидалось", "PE Вместо &quot;three&quot; ожидалось"},
      {"esc\x1b[2J bell\x07", "esc^[[2J bell^G"},
      {"tab\tline\r\n", "tab line  "},
      {"bad \xff\xc3 byte", "bad \xEF\xBF\xBD\xEF\xBF\xBD byte"},
      {"surrogate \xed\xa0\x80.", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Picture picture = example_picture();
    picture.title = c.raw;
    picture.caption = c.raw;
    const std::string svg = render_svg(picture);
    EXPECT_EQ(spans_of(svg, "title"), c.shown);
    EXPECT_EQ(spans_of(svg, "caption"), c.shown);
    // The title appears a second time in the document's <title> element. It must be escaped in the
    // same way there, but stands in one piece, without spans.
    EXPECT_NE(svg.find(std::string("<title>") + c.shown + "</title>"), std::string::npos);
  }
}

// A cell with a negative size extends left or down from its named corner. With width -2, cell (4,
// 3) covers x 2 to 4, so its rect starts at 2; with height -3 it covers y 0 to 3, so the upper
// edge is 3 and the rect's y is -3. The rect's own width and height stay 2 and 3.
TEST(RenderSvgTest, NegativeSizesSpanTheOtherWay) {
  struct Case {
    std::int32_t cell_width, cell_height;
    const char* x;
    const char* y;
  };
  // The cell named (4, 3) in each grid.
  const std::vector<Case> cases = {
      {-2, -3, "2", "-3"}, {-2, 3, "2", "-6"}, {2, -3, "4", "-3"}, {2, 3, "4", "-6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell_width << "x" << c.cell_height);
    Picture picture = example_picture();
    picture.grid = cellcheck::make_grid(c.cell_width, c.cell_height, 5, 4);
    picture.cells = {{4, 3, CellMark::Offending}};
    const std::vector<Tag> all = parse_tags(render_svg(picture));
    for (const Tag& tag : all) {
      if (tag.name != "rect") continue;
      // SVG treats a negative width or height on a rect as an error, so this is checked for the
      // rects of the whole document, those outside the grid included.
      EXPECT_GE(std::stod(tag.attributes.at("width")), 0.0);
      EXPECT_GE(std::stod(tag.attributes.at("height")), 0.0);
    }
    for (const Tag& tag : grid_tags(all)) {
      if (tag.name != "rect" || tag.attributes.at("fill") != "#e53935") continue;
      EXPECT_EQ(tag.attributes.at("x"), c.x);
      EXPECT_EQ(tag.attributes.at("y"), c.y);
      EXPECT_EQ(tag.attributes.at("width"), "2");
      EXPECT_EQ(tag.attributes.at("height"), "3");
    }
  }
}

TEST(RenderSvgTest, CellLinesAtEveryMultipleInTheViewport) {
  struct Case {
    std::int32_t cell_width, cell_height;
    std::int64_t left, bottom, right, top;
    const char* d;
  };
  // The path holds the vertical lines by rising x, then the horizontal ones by rising plane y. For
  // y from -2 to 7 a vertical runs from -7 to 2 on the page, and the boundaries 0, 3 and 6 appear
  // as 0, -3 and -6. The sign of a cell size changes nothing, since the multiples are the same.
  const std::vector<Case> cases = {
      // Centre cell (4, 3): x at even numbers, y at multiples of 3.
      {2, 3, -1, -2, 5, 7, "M0 -7V2M2 -7V2M4 -7V2M-1 0H5M-1 -3H5M-1 -6H5"},
      {-2, -3, -1, -2, 5, 7, "M0 -7V2M2 -7V2M4 -7V2M-1 0H5M-1 -3H5M-1 -6H5"},
      // Boundaries on the viewport's edges are drawn too.
      {2, 3, 0, 0, 4, 3, "M0 -3V0M2 -3V0M4 -3V0M0 0H4M0 -3H4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    Picture picture = example_picture();
    picture.grid = cellcheck::make_grid(c.cell_width, c.cell_height, 5, 4);
    picture.left = c.left;
    picture.bottom = c.bottom;
    picture.right = c.right;
    picture.top = c.top;
    picture.cells.clear();
    std::string d = "(no cell lines)";
    for (const Tag& tag : grid_tags(parse_tags(render_svg(picture)))) {
      if (attribute(tag, "id") == "cell-lines") {
        d = tag.attributes.at("d");
      }
    }
    EXPECT_EQ(d, c.d);
  }
}

// At these magnitudes a floating-point value written with a stream's default precision would come
// out as 2.14748e+09, losing digits. The patterns allow no exponent, and path data allows whole
// numbers only.
TEST(RenderSvgTest, NumbersArePlainDecimals) {
  Picture picture = example_picture();
  picture.grid = cellcheck::make_grid(-32768, 32767, 2147483647, -2147483647 - 1);
  // The least 32-bit value, written as a subtraction because 2147483648 does not fit an int. Its
  // magnitude has no 32-bit form either, so the expected r, 2147483648, requires widening before
  // the sign is dropped. The same holds for cy, the centre's y negated.
  picture.radius = -2147483647 - 1;
  picture.left = 2147483647LL - 5 * 32768LL;
  picture.right = 2147483647LL + 5 * 32768LL;
  picture.bottom = -2147483648LL - 3 * 32767LL;
  picture.top = -2147483648LL + 7 * 32767LL;
  picture.cells = {{2147483647, -2147483647 - 1, CellMark::Offending}};
  static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
  static const std::regex numbers(R"(-?[0-9]+(\.[0-9]+)?( -?[0-9]+(\.[0-9]+)?)*)");
  static const std::regex path(R"(([MVH]-?[0-9]+( -?[0-9]+)?)*)");
  const std::vector<Tag> tags = parse_tags(render_svg(picture));
  std::size_t checked = 0;
  for (const Tag& tag : tags) {
    for (const auto& [name, value] : tag.attributes) {
      SCOPED_TRACE(testing::Message() << tag.name << " " << name << "=" << value);
      if (name == "viewBox") {
        EXPECT_TRUE(std::regex_match(value, numbers));
      } else if (name == "d") {
        EXPECT_TRUE(std::regex_match(value, path));
      } else if (name == "x" || name == "y" || name == "width" || name == "height" ||
                 name == "cx" || name == "cy" || name == "r" || name == "stroke-width") {
        EXPECT_TRUE(std::regex_match(value, number));
      } else {
        continue;
      }
      ++checked;
    }
  }
  // Guards against an empty pass: if the tags were not read, the loop above would check nothing
  // and still succeed.
  EXPECT_GT(checked, 20u);
  const Tag* radius = nullptr;
  for (const Tag& tag : tags) {
    if (attribute(tag, "id") == "radius") radius = &tag;
  }
  ASSERT_NE(radius, nullptr);
  EXPECT_EQ(radius->attributes.at("r"), "2147483648");
  EXPECT_EQ(radius->attributes.at("cx"), "2147483647");
  EXPECT_EQ(radius->attributes.at("cy"), "2147483648");
}

// SVG paints in document order, so a later element covers an earlier one. The cells are given with
// the offending one first, yet the expected order has it last among the fills. The order must
// therefore come from the marks and not from the vector.
TEST(RenderSvgTest, FillsUnderLinesCircleAndDotTheFaultOnTop) {
  Picture picture = example_picture();
  // A repeated cell: its earlier twin is the same cell, listed after the offending mark here.
  picture.cells = {{6, 3, CellMark::Offending},
                   {6, 3, CellMark::EarlierTwin},
                   {4, 3, CellMark::Accepted},
                   {4, 3, CellMark::Missing}};
  const std::vector<Tag> tags = grid_tags(parse_tags(render_svg(picture)));
  std::vector<std::string> order;
  for (const Tag& tag : tags) {
    if (tag.name == "rect") {
      order.push_back(tag.attributes.at("fill"));
    } else if (tag.attributes.count("id")) {
      order.push_back(tag.attributes.at("id"));
    }
  }
  const std::vector<std::string> expected = {"#ffffff", "#43a047",    "#1e88e5", "#fb8c00",
                                             "#e53935", "cell-lines", "radius",  "centre"};
  EXPECT_EQ(order, expected);
}

// --- The title, the axes, the numbers, the legend ------------------------------------------------

// The lines of <text id="title">, as escaped.
std::vector<std::string> title_lines(const std::string& svg) {
  std::vector<std::string> lines;
  const std::string inside = text_of(svg, "title");
  for (std::size_t at = inside.find("<tspan"); at != std::string::npos;
       at = inside.find("<tspan", at + 1)) {
    const std::size_t from = inside.find('>', at) + 1;
    lines.push_back(inside.substr(from, inside.find("</tspan>", from) - from));
  }
  return lines;
}

// A title never runs past the page: each line, by the estimate of the widest fonts, fits between
// the margins, and the lines together are the whole title.
TEST(RenderSvgTest, TheTitleWrapsWithinThePage) {
  struct Case {
    const char* what;
    std::string title;
    std::size_t least_lines;
  };
  // 255 letters W at 19.8 pixels or more each take at least 5049 pixels, so that word cannot stay
  // on one line and has to be split inside. The short title keeps its trailing spaces, which must
  // survive in the joined text.
  const std::vector<Case> cases = {
      {"short", "ok  ", 1},
      {"a comment quoting a token",
       "PE Неверный формат вывода  PE Вместо \"three\" ожидалось дл. целое", 2},
      {"one word wider than the page", "PE  " + std::string(255, 'W'), 5},
      {"the widest letters",
       "PE  " + std::string(100, 'x') + " " +
           [] {
             // Built in a loop because the std::string(count, char) form repeats a single byte,
             // and this letter takes two bytes in UTF-8.
             std::string shcha;
             for (int i = 0; i < 120; ++i) shcha += "Щ";
             return shcha;
           }(),
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture = example_picture();
    picture.title = c.title;
    const std::string svg = render_svg(picture);
    const std::vector<Tag> tags = parse_tags(svg);
    const double page = std::stod(attribute(tags.front(), "width"));
    const std::vector<std::string> lines = title_lines(svg);
    EXPECT_GE(lines.size(), c.least_lines);
    std::string joined;
    for (const std::string& line : lines) {
      // As shown: the quotes unescaped, the spaces at a line's end showing nothing.
      std::string shown = std::regex_replace(line, std::regex("&quot;"), "\"");
      // For a line of nothing but spaces find_last_not_of gives npos, and adding 1 wraps to 0, so
      // the whole line is erased.
      shown.erase(shown.find_last_not_of(' ') + 1);
      // The renderer lays out by the same text_width, so this check alone would also pass if the
      // estimate were too small. The lower bounds at the end of the test are what keep the
      // estimate honest.
      EXPECT_LE(text_width(shown, 18), page - 2 * 16) << line;
      joined += line;
    }
    // The lines are joined with their trailing spaces, so the comparison shows that wrapping
    // neither drops nor adds a character, even where a word was split.
    EXPECT_EQ(joined, std::regex_replace(c.title, std::regex("\""), "&quot;"));
    // The grid starts below the last line.
    const Tag* grid = grid_svg(tags);
    ASSERT_NE(grid, nullptr);
    // Room for the top margin, the first line and 23 pixels for each further one: with five lines
    // the grid may not start above 16 + 18 + 92 = 126.
    EXPECT_GE(std::stod(attribute(*grid, "y")),
              16.0 + 18.0 + 23.0 * static_cast<double>(lines.size() - 1));
  }
  // The estimate is from above: no letter narrower than the widest fonts make it.
  EXPECT_GE(text_width("W", 18), 18 * 1.10);
  EXPECT_GE(text_width("Щ", 18), 18 * 1.32);
  EXPECT_GE(text_width("\xe2\x96\x91", 18), 18 * 1.0);  // any other character: a wide one
}

// The texts of the <g id=group>'s <text> elements, with their x and y.
struct Label {
  // Page pixels, not plane units: these labels lie outside the nested grid, so tests compare them
  // with the grid's own x and y plus a scaled distance.
  double x, y;
  std::string text;
};
std::vector<Label> labels_of(const std::string& svg, const std::string& group) {
  std::vector<Label> labels;
  const std::size_t open = svg.find("<g id=\"" + group + "\"");
  if (open == std::string::npos) return labels;
  const std::size_t close = svg.find("</g>", open);
  // The bound covers two ends at once: a text element past the group's closing tag, and no further
  // text element at all, since npos is larger than a real position. It relies on the group holding
  // no nested group. A group that is absent gives an empty list, which some tests expect.
  for (std::size_t at = svg.find("<text ", open); at < close; at = svg.find("<text ", at + 1)) {
    const std::vector<Tag> tag = parse_tags(svg.substr(at, svg.find('>', at) - at + 1));
    const std::size_t from = svg.find('>', at) + 1;
    labels.push_back({std::stod(attribute(tag.front(), "x")),
                      std::stod(attribute(tag.front(), "y")),
                      svg.substr(from, svg.find("</text>", from) - from)});
  }
  return labels;
}

// The boundaries carry their coordinates where they stand, every one of them where there is
// room, fewer where their labels would touch.
TEST(RenderSvgTest, AxesCarryTheBoundariesCoordinates) {
  struct Case {
    const char* what;
    std::int32_t cell_width, cell_height;
    std::int64_t left, bottom, right, top;
    std::vector<std::string> xs;  // the x coordinates shown, in order
    // The least number of y labels. The first window has boundaries at -3, 0, 3, 6, 9 and 12, so 6
    // means that none is left out. In the far window a column gets about 30 pixels (640 / 21), too
    // few for numbers of eleven characters, so an empty xs there means the exact choice is not
    // checked.
    std::size_t least_ys;
  };
  const std::vector<Case> cases = {
      {"the examples' window", 2, 3, 0, -3, 10, 12, {"0", "2", "4", "6", "8", "10"}, 6},
      {"far out, wide numbers",
       32767,
       32767,
       -2147450880LL + 4 * 32767LL * 0,
       -2147450880LL,
       -2147450880LL + 21 * 32767LL,
       -2147450880LL + 21 * 32767LL,
       {},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture = example_picture();
    picture.grid = cellcheck::make_grid(c.cell_width, c.cell_height, 5, 4);
    picture.left = c.left;
    picture.bottom = c.bottom;
    picture.right = c.right;
    picture.top = c.top;
    picture.cells.clear();
    const std::string svg = render_svg(picture);
    const std::vector<Tag> tags = parse_tags(svg);
    const Tag* grid = grid_svg(tags);
    ASSERT_NE(grid, nullptr);
    const double gx = std::stod(attribute(*grid, "x"));
    const double gw = std::stod(attribute(*grid, "width"));
    const double gy = std::stod(attribute(*grid, "y"));
    const double gh = std::stod(attribute(*grid, "height"));
    const double span_x = static_cast<double>(c.right - c.left);
    const double span_y = static_cast<double>(c.top - c.bottom);
    const std::vector<Label> xs = labels_of(svg, "axis-x");
    if (!c.xs.empty()) {
      std::vector<std::string> shown;
      shown.reserve(xs.size());
      for (const Label& label : xs) shown.push_back(label.text);
      EXPECT_EQ(shown, c.xs);
    }
    EXPECT_GE(xs.size(), 2u);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const double value = std::stod(xs[i].text);
      // The scale comes from the grid's rounded width, so labels line up with what is drawn. The
      // first window is 10 by 15 units and 427 by 640 pixels, which puts the label 4 at gx + 4 *
      // 427 / 10 = gx + 170.8.
      EXPECT_NEAR(gx + (value - static_cast<double>(c.left)) * gw / span_x, xs[i].x, 1e-3);
      EXPECT_GT(xs[i].y, gy + gh);  // below the grid
      if (i > 0) {
        // A label is centred on its x, so two neighbours stay apart when their centres are at
        // least half of both widths from each other.
        EXPECT_GE(xs[i].x - xs[i - 1].x,
                  (text_width(xs[i].text, 11) + text_width(xs[i - 1].text, 11)) / 2)
            << "labels " << xs[i - 1].text << " and " << xs[i].text << " touch";
      }
    }
    const std::vector<Label> ys = labels_of(svg, "axis-y");
    EXPECT_GE(ys.size(), c.least_ys);
    for (const Label& label : ys) {
      const double value = std::stod(label.text);
      // Measured down from the top edge because page y grows downwards. SVG places text by its
      // baseline, so 0.35 of the font size, 3.85 pixels here, is added to centre the digits on the
      // boundary.
      EXPECT_NEAR(gy + (static_cast<double>(c.top) - value) * gh / span_y + 0.35 * 11, label.y,
                  1e-3);
      EXPECT_LE(label.x, gx);  // left of the grid
      // The label's x is its right end, so subtracting the estimated width gives its left end,
      // which must not fall off the page.
      EXPECT_GE(label.x - text_width(label.text, 11), 0.0) << "inside the page";
    }
  }
}

// The offending cell and its earlier twin carry their pair numbers over them, at the cell's middle,
// or for a twin under its repeat, in its rim above.
TEST(RenderSvgTest, NumberedCellsCarryTheirNumbers) {
  Picture picture = example_picture();
  picture.cells = {{6, 3, CellMark::Accepted},
                   {2, 3, CellMark::EarlierTwin, 17},
                   {4, 3, CellMark::Offending, 1234}};
  const std::string svg = render_svg(picture);
  const std::vector<Tag> tags = parse_tags(svg);
  const Tag* grid = grid_svg(tags);
  ASSERT_NE(grid, nullptr);
  const double gx = std::stod(attribute(*grid, "x"));
  const double gy = std::stod(attribute(*grid, "y"));
  const double scale = std::stod(attribute(*grid, "width")) / 14.0;     // 14 units wide
  const double scale_y = std::stod(attribute(*grid, "height")) / 15.0;  // and 15 high
  const std::vector<Label> numbers = labels_of(svg, "pair-numbers");
  ASSERT_EQ(numbers.size(), 2u);
  std::map<std::string, std::pair<double, double>> at;
  // Takes the baseline shift back off, 0.35 of the size 12, so that the stored y is the middle of
  // the digits and can be compared with plane positions.
  for (const Label& label : numbers) at[label.text] = {label.x, label.y - 0.35 * 12};
  // The middles of cells (2, 3) and (4, 3): x 3 and 5, y 4.5, viewport from x -2 and y 12.
  EXPECT_NEAR(at["17"].first, gx + (3 - -2) * scale, 1e-3);
  EXPECT_NEAR(at["1234"].first, gx + (5 - -2) * scale, 1e-3);
  EXPECT_NEAR(at["17"].second, gy + (12 - 4.5) * scale_y, 1e-2);
  // A repeat: the twin's number in its rim, the repeat's in its middle.
  picture.cells = {{4, 3, CellMark::EarlierTwin, 2}, {4, 3, CellMark::Offending, 3}};
  // The new cells leave title and viewport alone, so the grid's position and the scales read
  // earlier still apply. The twin's number sits 0.3 units under the cell's upper edge, 6.3 * 640 /
  // 15 = 268.8 pixels below the grid's top, against 320 for the repeat's number in the middle, so
  // the two do not overlap.
  for (const Label& label : labels_of(render_svg(picture), "pair-numbers")) {
    at[label.text] = {label.x, label.y - 0.35 * 12};
  }
  EXPECT_NEAR(at["3"].second, gy + (12 - 4.5) * scale_y, 1e-2);
  EXPECT_NEAR(at["2"].second, gy + (12 - (6 - 0.3)) * scale_y, 1e-2);
  // The example's cells keep the default number 0, which means no number, so no label is written.
  EXPECT_EQ(labels_of(render_svg(example_picture()), "pair-numbers").size(), 0u);
}

// The legend names what the picture shows, and nothing else: a mark wholly under another's is
// not in it.
TEST(RenderSvgTest, TheLegendShowsOnlyWhatIsDrawn) {
  struct Case {
    const char* what;
    std::vector<MarkedCell> cells;
    std::int64_t left, bottom, right, top;
    std::vector<std::string> entries;
    std::optional<std::int32_t> read_x = std::nullopt;
  };
  // The circle spans x 2 to 8 and y 1 to 7. From x 7 on its line is visible but not its centre at
  // x 5; from (4, 3) to (6, 5) the farthest corner is 1.41 away, less than 3, so just the centre
  // shows. The entries follow a fixed order whatever the cells' order, and two Unread cells share
  // one entry. Cells count even when outside the viewport, as (4, 3) is from x 7 on.
  const std::vector<Case> cases = {
      {"every mark",
       {{6, 3, CellMark::Accepted},
        {4, 3, CellMark::Offending, 3},
        {2, 3, CellMark::Missing},
        {4, 0, CellMark::EarlierTwin, 2}},
       -2,
       -3,
       12,
       12,
       {"accepted", "offending (pair 3)", "earlier twin (pair 2)", "missing", "centre",
        "circle of the radius (3)"}},
      {"accepted only",
       {{6, 3, CellMark::Accepted}},
       -2,
       -3,
       12,
       12,
       {"accepted", "centre", "circle of the radius (3)"}},
      {"away from the circle", {{40, 30, CellMark::Missing}}, 30, 30, 50, 50, {"missing"}},
      {"inside the circle: no line of it shows", {}, 4, 3, 6, 5, {"centre"}},
      {"the circle without its centre", {}, 7, 0, 12, 10, {"circle of the radius (3)"}},
      {"a missing cell under the offending one",
       {{6, 3, CellMark::Accepted}, {4, 3, CellMark::Missing}, {4, 3, CellMark::Offending, 3}},
       7,
       0,
       12,
       10,
       {"accepted", "offending (pair 3)", "circle of the radius (3)"}},
      {"a twin under its repeat shows at its rim",
       {{4, 3, CellMark::EarlierTwin, 2}, {4, 3, CellMark::Offending, 3}},
       7,
       0,
       12,
       10,
       {"offending (pair 3)", "earlier twin (pair 2)", "circle of the radius (3)"}},
      {"the earlier pairs, and cells not read or not known",
       {{6, 3, CellMark::Unknown},
        {4, 3, CellMark::Unread},
        {2, 3, CellMark::EarlierFarther, 1},
        {4, 0, CellMark::LastAccepted, 7},
        {6, 0, CellMark::Unread}},
       7,
       0,
       12,
       10,
       {"last accepted (pair 7)", "earlier, farther out (pair 1)", "not read (after the fault)",
        "not known (past the bytes kept)", "circle of the radius (3)"}},
      {"the read x's column",
       {},
       7,
       0,
       12,
       10,
       {"x 8 read, its y malformed (pair 5)", "circle of the radius (3)"},
       8},
      {"the read x's column outside the viewport",
       {},
       7,
       0,
       12,
       10,
       {"circle of the radius (3)"},
       13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture = example_picture();
    picture.cells = c.cells;
    picture.left = c.left;
    picture.bottom = c.bottom;
    picture.right = c.right;
    picture.top = c.top;
    picture.read_x = c.read_x;
    // Set in every case, also where read_x is empty: the pair number alone must not bring the
    // column into the legend.
    picture.read_x_pair = 5;
    const std::string svg = render_svg(picture);
    std::vector<std::string> entries;
    for (const Label& label : labels_of(svg, "legend")) entries.push_back(label.text);
    EXPECT_EQ(entries, c.entries);
    // One symbol an entry: a swatch, the dot or the ring.
    const std::size_t open = svg.find("<g id=\"legend\"");
    const std::string legend = svg.substr(open, svg.find("</g>", open) - open);
    // Both the centre's dot and the radius's ring are circles, and the marks' swatches are rects,
    // so adding the two counts gives one symbol for each entry.
    EXPECT_EQ(count_of(legend, "<rect ") + count_of(legend, "<circle "), entries.size());
  }
}

// The read x's column: an outline of the cells it names, over the viewport's height, whatever the
// sign of the cells' width; cut to the viewport.
TEST(RenderSvgTest, TheReadXsColumnIsOutlined) {
  struct Case {
    const char* what;
    std::int32_t cell_width;
    std::int32_t read_x;
    const char* x;
    const char* width;
  };
  // The column runs from the read x by one cell width, towards the left when the width is
  // negative: 8 with width -2 gives 6 to 8. It need not begin on a grid line, as 5 does not.
  // Reading 11 would reach 13, so it is cut at the viewport's right edge 12 and is 1 wide.
  const std::vector<Case> cases = {
      {"a cell of the grid", 2, 6, "6", "2"},
      {"a negative width", -2, 8, "6", "2"},
      {"off the grid's lines", 2, 5, "5", "2"},
      {"at the viewport's edge", 2, 11, "11", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture = example_picture();
    picture.grid = cellcheck::make_grid(c.cell_width, 3, 5, 4);
    picture.read_x = c.read_x;
    const std::vector<Tag> tags = grid_tags(parse_tags(render_svg(picture)));
    const auto column = std::find_if(tags.begin(), tags.end(), [](const Tag& tag) {
      return tag.name == "rect" && attribute(tag, "id") == "read-x";
    });
    ASSERT_NE(column, tags.end());
    EXPECT_EQ(attribute(*column, "x"), c.x);
    EXPECT_EQ(attribute(*column, "width"), c.width);
    EXPECT_EQ(attribute(*column, "y"), "-12");
    EXPECT_EQ(attribute(*column, "height"), "15");
    // Only an outline, so the cells under the column stay visible.
    EXPECT_EQ(attribute(*column, "fill"), "none");
  }
}

// A caption wraps as the title does, and the legend starts below its last line; the axes carry
// their names, x below its coordinates, y left of its own.
TEST(RenderSvgTest, TheCaptionWrapsAndTheAxesAreNamed) {
  Picture picture = example_picture();
  picture.caption =
      "x -2147450880 to -2147122750, y 2147122750 to 2147450880: 21 by 21 cells around the "
      "centre: the first missing cell is not known (past the bytes kept: not all pairs are shown)";
  const std::string svg = render_svg(picture);
  const std::vector<Tag> tags = parse_tags(svg);
  const double page = std::stod(attribute(tags.front(), "width"));
  std::vector<double> line_ys;
  std::string joined;
  for (const Tag& tag : tags) {
    if (tag.name != "tspan" || tag.closing) continue;
    const std::size_t from = svg.find('>', tag.offset) + 1;
    const std::string line = svg.substr(from, svg.find("</tspan>", from) - from);
    // Title and caption both use tspan, and the title comes first in the document, so position
    // tells them apart. The comparison is valid because the tags were parsed from this same
    // string.
    if (tag.offset < svg.find("<text id=\"caption\"")) continue;  // a line of the title
    std::string shown = line;
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_LE(text_width(shown, 14), page - 2 * 16) << line;
    line_ys.push_back(std::stod(attribute(tag, "y")));
    joined += line;
  }
  EXPECT_GE(line_ys.size(), 2u);
  // The raw caption can be compared directly because it holds no character that would be escaped.
  EXPECT_EQ(joined, picture.caption);
  const std::vector<Label> legend = labels_of(svg, "legend");
  ASSERT_FALSE(legend.empty());
  EXPECT_GT(legend.front().y, line_ys.back() + 14);

  const std::vector<Label> names = labels_of(svg, "axis-names");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].text, "x");
  EXPECT_EQ(names[1].text, "y");
  const Tag* grid = grid_svg(tags);
  ASSERT_NE(grid, nullptr);
  const double gx = std::stod(attribute(*grid, "x"));
  const double gy = std::stod(attribute(*grid, "y"));
  const double gw = std::stod(attribute(*grid, "width"));
  const double gh = std::stod(attribute(*grid, "height"));
  for (const Label& label : labels_of(svg, "axis-x")) EXPECT_GT(names[0].y, label.y + 11);
  EXPECT_NEAR(names[0].x, gx + gw / 2, 1);
  EXPECT_GT(names[1].y, gy);
  EXPECT_LT(names[1].y, gy + gh);
  for (const Label& label : labels_of(svg, "axis-y")) {
    // The name's x is its left end and a coordinate's x its right end, so this compares the name's
    // right side with the left side of each label.
    EXPECT_LT(names[1].x + text_width("y", 13), label.x - text_width(label.text, 11));
  }
  // A line's y is its baseline, so subtracting the font size of 14 gives roughly the top of the
  // caption's first line.
  EXPECT_GT(line_ys.front() - 14, names[0].y) << "the caption below the x axis's name";
}

// --- The viewport ------------------------------------------------------------------------------

TEST(ViewportTest, TheWindowHoldsTheCircleOrTwentyOneCellsAroundItsFocus) {
  struct Case {
    const char* what;
    std::int32_t width, height, radius, cx, cy;
    std::optional<cellcheck::CellPoint> focus;
    Window window;
  };
  const std::vector<Case> cases = {
      {"the examples' circle fits",
       2,
       3,
       3,
       5,
       4,
       cellcheck::CellPoint{100, 100},
       {0, -3, 10, 12, 5, 5, true}},
      {"around the focus",
       1,
       1,
       30,
       0,
       0,
       cellcheck::CellPoint{0, -11},
       {-10, -21, 11, 0, 21, 21, false}},
      {"around the centre without one",
       1,
       1,
       30,
       0,
       0,
       std::nullopt,
       {-10, -10, 11, 11, 21, 21, false}},
      {"negative sizes",
       -2,
       -3,
       100,
       5,
       4,
       cellcheck::CellPoint{6, 6},
       {4 - 20, 3 - 30, 6 + 20, 6 + 30, 21, 21, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const cellcheck::Grid grid = cellcheck::make_grid(c.width, c.height, c.cx, c.cy);
    const Window window = window_around(grid, c.radius, c.focus);
    EXPECT_EQ(window.left, c.window.left);
    EXPECT_EQ(window.bottom, c.window.bottom);
    EXPECT_EQ(window.right, c.window.right);
    EXPECT_EQ(window.top, c.window.top);
    EXPECT_EQ(window.columns, c.window.columns);
    EXPECT_EQ(window.rows, c.window.rows);
    EXPECT_EQ(window.whole, c.window.whole);
    // The cells drawn are the window's, whatever the circle holds.
    const std::vector<cellcheck::CellPoint> cells = grid_cells_in(grid, window);
    // The window must lie on cell boundaries for this to hold: the 5 by 5 window gives 25 cells, a
    // 21 by 21 one 441.
    EXPECT_EQ(static_cast<std::int64_t>(cells.size()), window.columns * window.rows);
    for (const cellcheck::CellPoint& cell : cells) EXPECT_TRUE(inside(grid, window, cell));
  }
}

// The distance is the square of the way from the centre to the nearest point of the cell. Cell (0,
// 0) covers 0 to 2 by 0 to 3, so from (5, 4) it is 3² + 1² = 10; the cell holding the centre gives
// 0. A point that is not a multiple of both cell sizes names no cell and gives no value.
TEST(ViewportTest, GridDistanceIsExactAndOnlyForCorners) {
  const cellcheck::Grid grid = cellcheck::make_grid(2, 3, 5, 4);
  EXPECT_EQ(grid_distance(grid, {4, 3}), 0);
  EXPECT_EQ(grid_distance(grid, {0, 0}), 10);
  EXPECT_EQ(grid_distance(grid, {6, 6}), 5);
  EXPECT_EQ(grid_distance(grid, {5, 3}), std::nullopt);
  EXPECT_EQ(grid_distance(grid, {4, 4}), std::nullopt);
  // No wrap-around: far cells measure far.
  const cellcheck::Grid big = cellcheck::make_grid(1, 1, 0, 0);
  EXPECT_EQ(grid_distance(big, {100000, 0}), std::int64_t{100000} * 100000);
  // Corners 2^32 from the centre on both axes: more than any radius's square, without overflow.
  const cellcheck::Grid extreme = cellcheck::make_grid(1, 1, INT32_MIN, INT32_MIN);
  const std::optional<std::int64_t> far = grid_distance(extreme, {INT32_MAX, INT32_MAX});
  ASSERT_TRUE(far.has_value());
  // Each axis differs by 2^32 - 1, whose square is already beyond a signed 64-bit integer. The
  // exact value therefore cannot be returned, and the test asks only for more than 2^62, the
  // largest square a 32-bit radius can have.
  EXPECT_GT(*far, std::int64_t{INT32_MIN} * INT32_MIN);
  EXPECT_EQ(grid_distance(extreme, {INT32_MIN + 3, INT32_MIN}), 9);
}

// The least missing cell: the walk in distance order against the pairs listed, ties by lower y,
// then lower x; pairs that name no cell within the radius count for nothing.
TEST(ViewportTest, TheWalkFindsTheLeastMissingCell) {
  struct Case {
    const char* what;
    std::vector<cellcheck::CellPoint> listed;
    std::optional<cellcheck::CellPoint> missing;
  };
  // 1×1 cells, radius 2 around (0, 0): distance 0 for the four cells at the centre, 1 for the
  // eight next to them, 2 for none, 4 for eight more.
  const std::vector<Case> cases = {
      {"nothing listed: the lowest at 0", {}, cellcheck::CellPoint{-1, -1}},
      {"the four at 0 listed", {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}}, cellcheck::CellPoint{-1, -2}},
      {"ties: lower y first", {{-1, -1}, {0, -1}, {-1, 0}}, cellcheck::CellPoint{0, 0}},
      {"a gap before a farther pair",
       {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}, {1, 0}},
       cellcheck::CellPoint{-1, -2}},
      {"pairs off the grid or far out count for nothing",
       {{-1, -1}, {0, -1}, {7, 7}},
       cellcheck::CellPoint{-1, 0}},
  };
  const cellcheck::Grid grid = cellcheck::make_grid(1, 1, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A walk collects the pairs it is given, so each case needs a fresh one.
    MissingWalk walk(grid, 2);
    for (const cellcheck::CellPoint& pair : c.listed) walk.listed(pair);
    const std::optional<cellcheck::CellPoint> found = walk.least_missing();
    // Fatal, so that the expected cell is read below only when both sides have one.
    ASSERT_EQ(found.has_value(), c.missing.has_value());
    if (found) {
      EXPECT_EQ(found->x, c.missing->x);
      EXPECT_EQ(found->y, c.missing->y);
    }
  }
  // Every cell within the radius listed: none is missing.
  MissingWalk all(grid, 1);
  cellgen::CellStream cells(grid, 1);
  // The stream supplies the complete listing, the twelve cells at distances 0 and 1, and ends the
  // loop by returning an empty optional.
  while (const std::optional<cellgen::MeasuredCell> cell = cells.next())
    all.listed({cell->x, cell->y});
  EXPECT_FALSE(all.least_missing().has_value());
}

}  // namespace
}  // namespace explain
