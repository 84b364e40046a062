#include "tools/explain/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "cellcheck/cell_distance.h"

namespace explain {
namespace {

// One tag of the document, as far as these tests need to read it.
struct Tag {
  std::string name;
  std::map<std::string, std::string> attributes;
  bool closing = false;
  bool self_closing = false;
  std::size_t offset = 0;
};

// The document's tags in order; a malformed tag fails the test that reads it.
std::vector<Tag> parse_tags(const std::string& svg) {
  std::vector<Tag> tags;
  std::size_t at = 0;
  while ((at = svg.find('<', at)) != std::string::npos) {
    if (svg.compare(at, 2, "<?") == 0) {
      at = svg.find("?>", at);
      EXPECT_NE(at, std::string::npos) << "unterminated declaration";
      if (at == std::string::npos) break;
      continue;
    }
    const std::size_t end = svg.find('>', at);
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
    const std::size_t name_end = std::min(body.find(' '), body.size());
    tag.name = body.substr(0, name_end);
    static const std::regex attribute(R"re(\s*([A-Za-z_:][-A-Za-z0-9_:.]*)="([^"<]*)")re");
    std::string rest = body.substr(name_end);
    std::smatch match;
    while (std::regex_search(rest, match, attribute, std::regex_constants::match_continuous)) {
      tag.attributes[match[1]] = match[2];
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
      return inside;
    } else if (in_grid) {
      inside.push_back(tag);
    }
  }
  ADD_FAILURE() << "no <svg id=\"grid\"> with a closing tag";
  return inside;
}

const Tag* grid_svg(const std::vector<Tag>& tags) {
  for (const Tag& tag : tags) {
    if (tag.name == "svg" && attribute(tag, "id") == "grid") {
      return &tag;
    }
  }
  return nullptr;
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The text between <text id="..."> and </text>.
std::string text_of(const std::string& svg, const std::string& id) {
  const std::string open = "<text id=\"" + id + "\"";
  const std::size_t tag = svg.find(open);
  if (tag == std::string::npos) return "(no text " + id + ")";
  const std::size_t from = svg.find('>', tag) + 1;
  return svg.substr(from, svg.find("</text>", from) - from);
}

// The title's lines, one <tspan> each, joined: the text the title shows, as escaped.
std::string title_of(const std::string& svg) {
  const std::string inside = text_of(svg, "title");
  std::string joined;
  for (std::size_t at = inside.find("<tspan"); at != std::string::npos;
       at = inside.find("<tspan", at + 1)) {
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

TEST(RenderSvgTest, DocumentIsWellFormed) {
  struct Case {
    const char* name;
    Picture picture;
  };
  Picture empty;
  empty.grid = cellcheck::make_grid(1, 1, 0, 0);
  Picture flipped = example_picture();
  flipped.grid = cellcheck::make_grid(-2, -3, 5, 4);
  Picture far = example_picture();
  far.grid = cellcheck::make_grid(32767, 32767, -32768, 32767);
  far.radius = -32768;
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
        ASSERT_FALSE(open.empty()) << "</" << tag.name << "> closes nothing";
        EXPECT_EQ(open.back(), tag.name);
        open.pop_back();
        if (open.empty()) {
          EXPECT_EQ(&tag, &tags.back()) << "content after the root";
        }
      } else if (!tag.self_closing) {
        open.push_back(tag.name);
      }
    }
    EXPECT_TRUE(open.empty());
    // Every ampersand starts an entity.
    static const std::regex loose_ampersand("&(?!(amp|lt|gt|quot|apos);)");
    EXPECT_FALSE(std::regex_search(svg, loose_ampersand));
  }
}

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
    EXPECT_EQ(std::max(w, h), 640.0);
    if (span_x >= span_y) {
      EXPECT_NEAR(h, 640.0 * span_y / span_x, 0.5 + 1e-9);
    } else {
      EXPECT_NEAR(w, 640.0 * span_x / span_y, 0.5 + 1e-9);
    }
  }
}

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
  EXPECT_EQ(rect_count, picture.cells.size() + 1);
}

TEST(RenderSvgTest, TextsAreEscaped) {
  struct Case {
    const char* raw;
    const char* shown;
  };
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
    EXPECT_EQ(title_of(svg), c.shown);
    EXPECT_EQ(text_of(svg, "caption"), c.shown);
    EXPECT_NE(svg.find(std::string("<title>") + c.shown + "</title>"), std::string::npos);
  }
}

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

TEST(RenderSvgTest, NumbersArePlainDecimals) {
  Picture picture = example_picture();
  picture.grid = cellcheck::make_grid(-32768, 32767, 2147483647, -2147483647 - 1);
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

}  // namespace
}  // namespace explain
