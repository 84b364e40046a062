#!/usr/bin/env python3
"""End-to-end test of the explain tool's pictures, by their pixels.

Usage: svg_pixels_test.py EXPLAIN EXAMPLES_DIR
       svg_pixels_test.py --self-test

For each case it runs `EXPLAIN input.txt output.txt answer.txt --svg out.svg`, renders the SVG
with rsvg-convert, decodes the PNG and looks at the centre of every cell of the viewport: each
must show the colour of its mark, or none. Where a cell's pixel is found comes from the nested
<svg id="grid"> alone (its x, y, width, height and viewBox, plane y pointing up). Beside the cells
it measures the title (rendered again on a far wider page, its ink must stay inside the real
one), reads the coordinates beside the grid and the pair numbers back to the plane and finds
their ink, and holds the legend's entries and swatches to what the picture draws.

Exit codes: 0 passed, 1 failed, 2 misused, 77 skipped (no rsvg-convert; ctest's skip code).
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

SKIP = 77
SVG_NS = "{http://www.w3.org/2000/svg}"

MARK_COLOURS = {
    "accepted": (0x43, 0xA0, 0x47),
    "offending": (0xE5, 0x39, 0x35),
    "earlier twin": (0xFB, 0x8C, 0x00),
    "missing": (0x1E, 0x88, 0xE5),
    "earlier farther": (0x8E, 0x24, 0xAA),
    "last accepted": (0xFD, 0xD8, 0x35),
    "not read": (0xE0, 0xE0, 0xE0),
    "not known": (0xBD, 0xBD, 0xBD),
    "x column": (0xD8, 0x1B, 0x60),
}
# Greys that antialiasing makes of any dark line on white: looked for only where a cell is
# sampled, never counted as a stray shade.
GREY_MARKS = {"not read", "not known"}
WHITE = (0xFF, 0xFF, 0xFF)
# Per channel; wide enough for the renderer's rounding, far narrower than the colours' distances.
TOLERANCE = 24

# Clearances in pixels around a sample: the cell lines are 1 px, the circle 2 px, the dot 3 px in
# radius, and antialiasing spreads each by a pixel.
EDGE_CLEARANCE = 3.0
CIRCLE_CLEARANCE = 3.0
DOT_CLEARANCE = 6.0



class Failure(Exception):
    pass


# --- The problem -------------------------------------------------------------------------------


def parse_integer(token):
    sign = 1
    if token[:1] in "+-":
        sign = -1 if token[0] == "-" else 1
        token = token[1:]
    if token.startswith("$"):
        return sign * int(token[1:], 16)
    return sign * int(token, 10)


class Problem:
    def __init__(self, text):
        tokens = text.split()
        if len(tokens) < 5:
            raise Failure("input holds fewer than five integers: %r" % text)
        (self.width, self.height, self.radius, self.cx, self.cy) = [
            parse_integer(t) for t in tokens[:5]
        ]

    def cell_distance(self, x, y):
        """The squared distance from the centre to the cell's nearest point."""
        x0, y0, x1, y1 = self.rectangle(x, y)
        dx = max(x0 - self.cx, 0, self.cx - x1)
        dy = max(y0 - self.cy, 0, self.cy - y1)
        return dx * dx + dy * dy

    def rectangle(self, x, y):
        """The cell named (x, y) as (x0, y0, x1, y1), whatever the sizes' signs."""
        return (min(x, x + self.width), min(y, y + self.height),
                max(x, x + self.width), max(y, y + self.height))

    def cells_within(self, left, bottom, right, top):
        """Names of the grid cells whose rectangle lies in the box."""
        # Cells are named by their corners, the multiples of the sizes, whatever their signs.
        sx, sy = abs(self.width), abs(self.height)
        cells = []
        for x in range((left // sx - 1) * sx, right + 2 * sx, sx):
            for y in range((bottom // sy - 1) * sy, top + 2 * sy, sy):
                x0, y0, x1, y1 = self.rectangle(x, y)
                if x0 >= left and x1 <= right and y0 >= bottom and y1 <= top:
                    cells.append((x, y))
        return sorted(set(cells))


def missing_cells(problem, accepted, candidates, short, cut=False):
    """After a short list, every cell within the radius that it did not name; else the cells
    nearer than the last accepted pair that the output did not list. Where the pairs kept stop
    short of those accepted (cut), only the cells nearer than the last pair kept."""
    listed = set(accepted)
    if short and not cut:
        bound = problem.radius * problem.radius
        return {c for c in candidates if c not in listed and problem.cell_distance(*c) <= bound}
    if not accepted:
        return set()
    last = problem.cell_distance(*accepted[-1])
    return {c for c in candidates if c not in listed and problem.cell_distance(*c) < last}


def cells_by_distance(width, height, radius, cx, cy):
    """Every cell within the radius, in the order (distance, y, x): the walk of a short list."""
    problem = Problem("%d %d %d %d %d" % (width, height, radius, cx, cy))
    cells = problem.cells_within(cx - radius - 2 * abs(width), cy - radius - 2 * abs(height),
                                 cx + radius + 2 * abs(width), cy + radius + 2 * abs(height))
    inside = [c for c in cells if problem.cell_distance(*c) <= radius * radius]
    return sorted(inside, key=lambda c: (problem.cell_distance(*c), c[1], c[0]))


def pairs_text(cells):
    return "".join("%d %d\n" % cell for cell in cells)


def large_grid_short_list():
    """1x1 cells, radius 30 around (0, 0): every cell nearer than 10 and beyond, but for the
    least of those at 10 by (y, x), (0, -11), and those farther than 15."""
    cells = cells_by_distance(1, 1, 30, 0, 0)
    problem = Problem("1 1 30 0 0")
    listed = [c for c in cells if problem.cell_distance(*c) <= 225 and c != (0, -11)]
    return {"input.txt": "1 1 30 0 0\n", "output.txt": pairs_text(listed),
            "answer.txt": "%d\n" % len(cells)}, listed


LARGE_SHORT_FILES, LARGE_SHORT_LISTED = large_grid_short_list()


def short_list_past_kept():
    """1x1 cells, radius 9 around (0, 0), the whole circle in the picture: 20 pairs, more blanks
    than the 64 MiB the tool keeps, then every other cell but one far out. What lies past the
    bytes kept is not known: neither that cell nor any other is missing."""
    cells = cells_by_distance(1, 1, 9, 0, 0)
    kept = cells[:20]
    rest = cells[20:-3] + cells[-2:]
    output = pairs_text(kept) + " " * (64 << 20) + pairs_text(rest)
    return {"input.txt": "1 1 9 0 0\n", "output.txt": output,
            "answer.txt": "%d\n" % len(cells)}, kept


PAST_KEPT_FILES, PAST_KEPT_LISTED = short_list_past_kept()
# 1x1 cells, radius 12: all of its cells listed, but the jury's count says one more.
ALL_LISTED = cells_by_distance(1, 1, 12, 0, 0)

# The cells of the examples' problem (2x3 cells, radius 3 around (5, 4)) by distance, as
# cellgen lists them: the accepted example's output.
ALL_CELLS = [(4, 3), (2, 3), (4, 0), (6, 3), (2, 0), (6, 0), (4, 6), (2, 6), (6, 6), (0, 3), (8, 3)]

# For each case: the pairs the check accepted, in order (of a cut list, those kept); the offending
# pair and its number, if any; the earlier pair of a wrong order ("earlier"), the last accepted
# pair before a malformed token ("last") and the x read before a malformed y ("read_x"), each
# with its pair's number. A repeated cell is its own earlier twin. Missing cells are not listed:
# they follow from the problem (see missing_cells); "short" says the list was too short, so that
# every cell within the radius it does not name is missing. "stopped" says the check stopped at
# a fault: a cell within the radius that is neither listed nor missing is not read; "cut" that
# the pairs kept stop short of those accepted: such a cell is not known. "focus" is the cell the
# window must be centred on, where the circle does not fit in it.
# The shipped examples, by folder: every folder of the examples' table must have its marks here.
EXAMPLE_MARKS = {
    "accepted": {"accepted": ALL_CELLS},
    "wrong-order": {"accepted": [(2, 3)], "offending": (4, 3), "number": 2,
                    "earlier": ((2, 3), 1), "stopped": True},
    "beyond-radius": {"accepted": ALL_CELLS[:10], "offending": (0, 0), "number": 11,
                      "stopped": True},
    # Its offending pair is drawn inside its earlier twin: red in the middle, orange at the rim.
    "repeated-cell": {"accepted": ALL_CELLS[:4], "offending": (6, 3), "number": 5,
                      "twin": (6, 3), "twin_number": 4, "stopped": True},
    # The cell (4, 6) left out: missing.
    "too-few": {"accepted": ALL_CELLS[:6] + ALL_CELLS[7:], "short": True},
    "trailing-data": {"accepted": ALL_CELLS},
    "malformed-token": {"accepted": ALL_CELLS[:3], "last": ((4, 0), 3), "read_x": (6, 4),
                        "stopped": True},
}


def three_pairs(output):
    return {"input.txt": "2 3 3 5 4\n", "output.txt": output, "answer.txt": "3\n"}


# Cases written here: lists of three pairs on the same problem, too few with a gap, larger grids,
# the longest titles.
WRITTEN_CASES = [
    {"name": "three-accepted", "files": three_pairs("4 3\n6 3\n2 3\n"),
     "accepted": [(4, 3), (6, 3), (2, 3)]},
    {"name": "three-wrong-order", "files": three_pairs("6 3\n4 3\n2 3\n"),
     "accepted": [(6, 3)], "offending": (4, 3), "number": 2, "earlier": ((6, 3), 1),
     "stopped": True},
    {"name": "three-beyond-radius", "files": three_pairs("4 3\n6 3\n0 0\n"),
     "accepted": [(4, 3), (6, 3)], "offending": (0, 0), "number": 3, "stopped": True},
    {"name": "three-repeated-cell", "files": three_pairs("4 3\n6 3\n6 3\n"),
     "accepted": [(4, 3), (6, 3)], "offending": (6, 3), "number": 3, "twin": (6, 3),
     "twin_number": 2, "stopped": True},
    # A malformed y: the x before it read, its column drawn; a malformed x: no column.
    {"name": "three-malformed-y", "files": three_pairs("4 3\n2 zwei\n"),
     "accepted": [(4, 3)], "last": ((4, 3), 1), "read_x": (2, 2), "stopped": True},
    {"name": "three-malformed-x", "files": three_pairs("4 3\n6 3\n_ 3\n"),
     "accepted": [(4, 3), (6, 3)], "last": ((6, 3), 2), "stopped": True},
    # Too few, the list going on past the bytes kept: nothing there is known, nor the missing
    # cell; the long caption wraps.
    {"name": "too-few-past-kept", "files": PAST_KEPT_FILES, "accepted": PAST_KEPT_LISTED,
     "short": True, "cut": True, "first_missing": "not known (past the bytes kept)"},
    {"name": "three-too-few", "files": three_pairs("4 3\n6 3\n"), "accepted": [(4, 3), (6, 3)],
     "short": True},
    {"name": "three-trailing-data", "files": three_pairs("4 3\n6 3\n2 3\n4 6\n"),
     "accepted": [(4, 3), (6, 3), (2, 3)]},
    # Too few, with a gap: (6, 0) lies at 2; every other cell within the radius is missing.
    {
        "name": "too-few-with-gap",
        "files": {"input.txt": "2 3 3 5 4\n", "output.txt": "4 3\n6 0\n", "answer.txt": "3\n"},
        "accepted": [(4, 3), (6, 0)],
        "short": True,
    },
    # Too few on a grid larger than the window: centred on the least missing cell, by distance,
    # then y, then x, whatever else is missing farther out.
    {"name": "too-few-large-grid", "files": LARGE_SHORT_FILES, "accepted": LARGE_SHORT_LISTED,
     "short": True, "focus": (0, -11)},
    # Too few with nothing missing (the jury's count is one too many): centred on the centre cell.
    {"name": "too-few-none-missing",
     "files": {"input.txt": "1 1 12 0 0\n", "output.txt": pairs_text(ALL_LISTED),
               "answer.txt": "%d\n" % (len(ALL_LISTED) + 1)},
     "accepted": ALL_LISTED, "short": True, "focus": (0, 0)},
    # Out of order on a large grid: the window around the offending cell, the cells the list
    # passed over missing in it.
    # The cell of the offending pair is also one the list passed over: "missing" is in no legend,
    # since it does not show.
    {"name": "wrong-order-large-grid",
     "files": {"input.txt": "1 1 30 0 0\n", "output.txt": "0 0\n20 0\n2 1\n",
               "answer.txt": "3\n"},
     "accepted": [(0, 0), (20, 0)], "offending": (2, 1), "number": 3, "focus": (2, 1),
     "stopped": True},
    # The longest titles: a comment quoting a token of 255 of the widest letters.
    {"name": "long-title-latin",
     "files": {"input.txt": "2 3 3 5 4\n", "output.txt": "4 3 " + "W" * 255 + "\n",
               "answer.txt": "3\n"},
     "accepted": [(4, 3)], "last": ((4, 3), 1), "stopped": True},
    # Byte 0x99 is the letter Shcha in code page 866, the widest of them all.
    {"name": "long-title-cyrillic",
     "files": {"input.txt": "2 3 3 5 4\n", "output.txt": b"4 3 " + b"\x99" * 255 + b"\n",
               "answer.txt": "3\n"},
     "accepted": [(4, 3)], "last": ((4, 3), 1), "stopped": True},
]

def cases(examples):
    """The shipped examples in the order of their table (examples/verdicts.tsv), then the cases
    written here."""
    with open(os.path.join(examples, "verdicts.tsv"), encoding="utf-8") as f:
        folders = [line.split("\t")[0] for line in f.read().splitlines()
                   if line and not line.startswith("#")]
    if sorted(folders) != sorted(EXAMPLE_MARKS):
        raise Failure("the examples' table holds %s, the marks here %s"
                      % (sorted(folders), sorted(EXAMPLE_MARKS)))
    return [dict(EXAMPLE_MARKS[name], name=name) for name in folders] + WRITTEN_CASES



# --- PNG ---------------------------------------------------------------------------------------


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(data):
    """(width, height, channels, pixels): 8-bit RGB or RGBA, rows top to bottom, unfiltered."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("not a PNG file")
    at = 8
    header = None
    compressed = bytearray()
    while at + 8 <= len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise Failure("PNG chunk %r has a bad CRC" % kind)
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise Failure("PNG without IHDR")
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        raise Failure("PNG of depth %d, colour type %d, interlace %d: only 8-bit RGB(A), "
                      "not interlaced, is read" % (depth, colour_type, interlace))
    channels = 3 if colour_type == 2 else 4
    stride = width * channels
    raw = zlib.decompress(bytes(compressed))
    if len(raw) != height * (stride + 1):
        raise Failure("PNG data of %d bytes, %d expected" % (len(raw), height * (stride + 1)))
    pixels = bytearray(height * stride)
    prior = bytearray(stride)
    for row in range(height):
        start = row * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prior[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prior[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                upper_left = prior[i - channels] if i >= channels else 0
                line[i] = (line[i] + paeth(left, prior[i], upper_left)) & 0xFF
        elif kind != 0:
            raise Failure("PNG row %d has filter type %d" % (row, kind))
        pixels[row * stride:(row + 1) * stride] = line
        prior = line
    return width, height, channels, pixels


class Image:
    def __init__(self, data):
        self.width, self.height, self.channels, self.pixels = decode_png(data)

    def rgb(self, column, row):
        """The pixel as opaque RGB, laid over white where it is transparent."""
        if not (0 <= column < self.width and 0 <= row < self.height):
            raise Failure("pixel (%d, %d) outside the %dx%d image"
                          % (column, row, self.width, self.height))
        at = (row * self.width + column) * self.channels
        r, g, b = self.pixels[at:at + 3]
        if self.channels == 4:
            a = self.pixels[at + 3]
            r, g, b = [(c * a + 255 * (255 - a) + 127) // 255 for c in (r, g, b)]
        return (r, g, b)

    def colours(self, c0, r0, c1, r1):
        """Each distinct colour in the box, as opaque RGB, keyed by one pixel that has it."""
        n = self.channels
        seen = {}
        for row in range(r0, r1):
            start = (row * self.width + c0) * n
            line = self.pixels[start:start + (c1 - c0) * n]
            for index, pixel in enumerate(zip(*(line[k::n] for k in range(n)))):
                seen.setdefault(pixel, (c0 + index, row))
        return {where: self.rgb(*where) for where in seen.values()}


def encode_png(width, height, channels, pixels, filters):
    """A PNG whose rows use the given filter types in turn: the decoder's test data."""
    stride = width * channels
    raw = bytearray()
    prior = bytearray(stride)
    for row in range(height):
        line = pixels[row * stride:(row + 1) * stride]
        kind = filters[row % len(filters)]
        out = bytearray(stride)
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            upper_left = prior[i - channels] if i >= channels else 0
            predictor = [0, left, prior[i], (left + prior[i]) >> 1,
                         paeth(left, prior[i], upper_left)][kind]
            out[i] = (line[i] - predictor) & 0xFF
        raw += bytes([kind]) + out
        prior = line

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    colour_type = 2 if channels == 3 else 6
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    # Two IDAT chunks, as a writer may split its data anywhere.
    data = zlib.compress(bytes(raw))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data[:7])
            + chunk(b"IDAT", data[7:]) + chunk(b"IEND", b""))


# --- The picture's geometry --------------------------------------------------------------------


def length(text):
    text = text.strip()
    if text.endswith("px"):
        text = text[:-2]
    return float(text)


def numbers(text):
    return [float(t) for t in text.replace(",", " ").split()]


class GridMap:
    """Plane point to PNG pixel, from the nested <svg id="grid"> and the root's size."""

    def __init__(self, svg_path, image):
        try:
            root = ET.parse(svg_path).getroot()
        except ET.ParseError as error:
            raise Failure("%s is not well-formed XML: %s" % (svg_path, error))
        if root.tag != SVG_NS + "svg":
            raise Failure("the root element is %s, not svg" % root.tag)
        grids = [e for e in root.iter(SVG_NS + "svg") if e.get("id") == "grid"]
        if len(grids) != 1:
            raise Failure("%d elements <svg id=\"grid\">, one expected" % len(grids))
        grid = grids[0]
        for name in ("x", "y", "width", "height", "viewBox"):
            if grid.get(name) is None:
                raise Failure("<svg id=\"grid\"> has no %s" % name)
        # The root's user units to pixels: its viewBox stretched over the image.
        if root.get("viewBox"):
            ox, oy, ow, oh = numbers(root.get("viewBox"))
        else:
            ox, oy, ow, oh = 0.0, 0.0, length(root.get("width")), length(root.get("height"))
        self.root_scale = (image.width / ow, image.height / oh)
        self.root_origin = (ox, oy)
        self.x, self.y = length(grid.get("x")), length(grid.get("y"))
        self.width, self.height = length(grid.get("width")), length(grid.get("height"))
        self.vx, self.vy, self.vw, self.vh = numbers(grid.get("viewBox"))
        sx, sy = self.width / self.vw, self.height / self.vh
        self.dx = self.dy = 0.0
        if (grid.get("preserveAspectRatio") or "").split()[:1] != ["none"]:
            # The default, xMidYMid meet: one scale, the viewBox centred.
            s = min(sx, sy)
            self.dx, self.dy = (self.width - self.vw * s) / 2, (self.height - self.vh * s) / 2
            sx = sy = s
        self.sx, self.sy = sx, sy
        # The viewport in plane coordinates, y up.
        self.left, self.top = self.vx, -self.vy
        self.right, self.bottom = self.vx + self.vw, -self.vy - self.vh

    def pixel(self, px, py):
        """The pixel (column, row) as floats, of plane point (px, py)."""
        ux = self.x + self.dx + (px - self.vx) * self.sx
        uy = self.y + self.dy + (-py - self.vy) * self.sy
        return ((ux - self.root_origin[0]) * self.root_scale[0],
                (uy - self.root_origin[1]) * self.root_scale[1])

    def plane(self, ux, uy):
        """The plane point (px, py) drawn at the root's user point (ux, uy)."""
        return (self.vx + (ux - self.x - self.dx) / self.sx,
                -(self.vy + (uy - self.y - self.dy) / self.sy))

    def user_to_pixel(self, ux, uy):
        return ((ux - self.root_origin[0]) * self.root_scale[0],
                (uy - self.root_origin[1]) * self.root_scale[1])

    def pixels_per_unit(self):
        return min(self.sx * self.root_scale[0], self.sy * self.root_scale[1])

    def area(self):
        """The grid area's pixels: (first column, first row, end column, end row)."""
        c0, r0 = self.pixel(self.left, self.top)
        c1, r1 = self.pixel(self.right, self.bottom)
        return (int(c0) + 1, int(r0) + 1, int(c1) - 1, int(r1) - 1)


def sample_point(problem, grid_map, cell, keep_out=()):
    """A plane point in the cell clear of its lines, the circle, the dot and the boxes (in pixels)
    of `keep_out`, or None."""
    x0, y0, x1, y1 = problem.rectangle(*cell)
    scale = grid_map.pixels_per_unit()
    radius = abs(problem.radius)
    best, best_score = None, 0.0
    steps = [i / 10 for i in range(1, 10)]
    for tx in steps:
        for ty in steps:
            px, py = x0 + (x1 - x0) * tx, y0 + (y1 - y0) * ty
            column, row = grid_map.pixel(px, py)
            if any(c0 <= column <= c1 and r0 <= row <= r1 for c0, r0, c1, r1 in keep_out):
                continue
            edge = min(px - x0, x1 - px, py - y0, y1 - py) * scale
            centre = ((px - problem.cx) ** 2 + (py - problem.cy) ** 2) ** 0.5
            score = min(edge - EDGE_CLEARANCE, abs(centre - radius) * scale - CIRCLE_CLEARANCE,
                        centre * scale - DOT_CLEARANCE)
            if score >= best_score:
                best, best_score = (px, py), score
    return best


def classify(rgb):
    for name, colour in list(MARK_COLOURS.items()) + [("white", WHITE)]:
        if all(abs(a - b) <= TOLERANCE for a, b in zip(rgb, colour)):
            return name
    return "other #%02x%02x%02x" % rgb


# --- The cases ---------------------------------------------------------------------------------


def render(svg_path, png_path):
    result = subprocess.run(["rsvg-convert", "-o", png_path, svg_path],
                            capture_output=True, text=True, timeout=60)
    if result.returncode != 0 or not os.path.exists(png_path):
        raise Failure("rsvg-convert failed on %s (%d): %s"
                      % (svg_path, result.returncode, result.stderr.strip()))
    with open(png_path, "rb") as f:
        return Image(f.read())


def expected_marks(problem, case, cells):
    """Each cell of the viewport's expected look: a mark's name or "unmarked"."""
    accepted = set(tuple(c) for c in case["accepted"])
    offending = case.get("offending")
    earlier = case["earlier"][0] if case.get("earlier") else None
    last = case["last"][0] if case.get("last") else None
    missing = missing_cells(problem, [tuple(c) for c in case["accepted"]], cells,
                            case.get("short", False), case.get("cut", False))
    bound = problem.radius * problem.radius
    expected = {}
    for cell in cells:
        within = problem.cell_distance(*cell) <= bound
        if cell == offending:
            expected[cell] = "offending"
        elif cell == earlier:
            expected[cell] = "earlier farther"
        elif cell == last:
            expected[cell] = "last accepted"
        elif cell in accepted:
            expected[cell] = "accepted"
        elif cell in missing:
            expected[cell] = "missing"
        elif within and case.get("cut"):
            expected[cell] = "not known"
        elif within and case.get("stopped"):
            expected[cell] = "not read"
        else:
            expected[cell] = "unmarked"
    return expected



# --- Texts: the title, the coordinates, the pair numbers, the legend --------------------------


def texts_of_group(root, group_id):
    """The <text> elements of the <g id=group_id>, as (x, y, text) in the root's user units."""
    for group in root.iter(SVG_NS + "g"):
        if group.get("id") == group_id:
            return [(length(t.get("x")), length(t.get("y")), "".join(t.itertext()))
                    for t in group.iter(SVG_NS + "text")]
    return []


def dark_pixels(image, box, darkest=160):
    """How many pixels in the box (columns c0..c1, rows r0..r1) are dark: a text's ink."""
    c0, r0, c1, r1 = [int(round(v)) for v in box]
    c0, r0 = max(c0, 0), max(r0, 0)
    c1, r1 = min(c1, image.width - 1), min(r1, image.height - 1)
    return sum(1 for r in range(r0, r1 + 1) for c in range(c0, c1 + 1)
               if max(image.rgb(c, r)) < darkest)


def check_title(svg_path, root, grid_map, expected_title, expected_caption, work, name):
    """The title says the verdict and comment, the caption what the tool printed of the part
    drawn, and the ink of both stays inside the page: rendered again on a page 3000 units wider,
    nothing of either reaches past the real page's right margin."""
    problems = []
    titles = [t for t in root.iter(SVG_NS + "text") if t.get("id") == "title"]
    if len(titles) != 1:
        return ["%d titles, one expected" % len(titles)]
    lines = ["".join(span.itertext()) for span in titles[0].iter(SVG_NS + "tspan")]
    if "".join(lines) != expected_title:
        problems.append("the title says %r, expected %r" % ("".join(lines), expected_title))
    with open(svg_path, encoding="utf-8") as f:
        text = f.read()
    page_w = length(root.get("width"))
    page_h = length(root.get("height"))
    wide = page_w + 3000
    head = '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%g" height="%g" ' \
           'viewBox="0 0 %g %g">' % (page_w, page_h, page_w, page_h)
    if head not in text:
        return problems + ["the root element is not as expected: %s" % text[:300]]
    widened = os.path.join(work, name + "-wide.svg")
    with open(widened, "w", encoding="utf-8") as f:
        f.write(text.replace(head, head.replace('width="%g"' % page_w, 'width="%g"' % wide)
                             .replace("0 0 %g " % page_w, "0 0 %g " % wide), 1))
    image = render(widened, os.path.join(work, name + "-wide.png"))
    band = int(grid_map.user_to_pixel(0, grid_map.y)[1]) - 2
    rightmost = -1
    for row in range(0, band):
        for column in range(image.width - 1, rightmost, -1):
            if max(image.rgb(column, row)) < 128:
                rightmost = column
                break
    limit = page_w - 4
    print("  %s: title of %d line(s), its ink to column %d of a page %g wide"
          % (name, len(lines), rightmost, page_w))
    if rightmost < 0:
        problems.append("the title shows no ink")
    elif rightmost > limit:
        problems.append("the title reaches column %d, past the page's %g" % (rightmost, limit))
    captions = [t for t in root.iter(SVG_NS + "text") if t.get("id") == "caption"]
    if len(captions) != 1:
        return problems + ["%d captions, one expected" % len(captions)]
    spans = list(captions[0].iter(SVG_NS + "tspan"))
    caption = "".join("".join(span.itertext()) for span in spans)
    if caption != expected_caption:
        problems.append("the caption says %r, expected %r" % (caption, expected_caption))
    first = int(grid_map.user_to_pixel(0, length(spans[0].get("y")) - 14)[1]) if spans else 0
    last = int(grid_map.user_to_pixel(0, length(spans[-1].get("y")) + 4)[1]) if spans else 0
    rightmost = -1
    for row in range(max(first, 0), min(last, image.height)):
        for column in range(image.width - 1, rightmost, -1):
            if max(image.rgb(column, row)) < 128:
                rightmost = column
                break
    print("  %s: caption of %d line(s), its ink to column %d" % (name, len(spans), rightmost))
    if rightmost < 0:
        problems.append("the caption shows no ink")
    elif rightmost > limit:
        problems.append("the caption reaches column %d, past the page's %g" % (rightmost, limit))
    return problems


def centre_cell_of(problem):
    def corner(centre, size):
        q = int(centre / size)
        if q * size > centre:
            q -= 1
        return q * size
    return corner(problem.cx, problem.width), corner(problem.cy, problem.height)


def check_axes(problem, root, grid_map, image, name):
    """Each coordinate beside the grid names the cell boundary it stands at, and shows."""
    problems = []
    origin = centre_cell_of(problem)
    for axis, step, zero in (("x", abs(problem.width), origin[0]),
                             ("y", abs(problem.height), origin[1])):
        labels = texts_of_group(root, "axis-" + axis)
        if len(labels) < 2:
            problems.append("%d coordinates along %s, two at least expected" % (len(labels), axis))
        for ux, uy, text in labels:
            value = int(text)
            px, py = grid_map.plane(ux, uy - 0.35 * 11)
            at = px if axis == "x" else py
            if abs(at - value) > 0.01 * step + 1e-6:
                problems.append("the %s coordinate %s stands at %g" % (axis, text, at))
            if (value - zero) % step != 0:
                problems.append("the %s coordinate %s is no cell boundary" % (axis, text))
            column, row = grid_map.user_to_pixel(ux, uy)
            half = 4 * len(text) + 2
            box = ((column - half, row - 10, column + half, row + 2) if axis == "x"
                   else (column - 8 * len(text) - 2, row - 10, column + 2, row + 2))
            if dark_pixels(image, box) < 3:
                problems.append("the %s coordinate %s shows no ink" % (axis, text))
        print("  %s: %d coordinates along %s" % (name, len(labels), axis))
    return problems


def number_boxes(root, grid_map):
    """The pixel boxes the pair numbers cover, halo included."""
    boxes = []
    for ux, uy, text in texts_of_group(root, "pair-numbers"):
        column, row = grid_map.user_to_pixel(ux, uy)
        boxes.append((column - 5 * len(text) - 4, row - 14, column + 5 * len(text) + 4, row + 5))
    return boxes


def check_numbers(problem, case, root, grid_map, image, name):
    """The offending cell, its earlier twin or pair and the last accepted pair carry their pair
    numbers, on the cell, in ink."""
    problems = []
    wanted = []
    if case.get("offending"):
        wanted.append((tuple(case["offending"]), case["number"]))
    if case.get("twin"):
        wanted.append((tuple(case["twin"]), case["twin_number"]))
    for key in ("earlier", "last"):
        if case.get(key):
            wanted.append((tuple(case[key][0]), case[key][1]))
    labels = texts_of_group(root, "pair-numbers")
    seen = []
    for ux, uy, text in labels:
        px, py = grid_map.plane(ux, uy - 0.35 * 12)
        cell = [c for c, _ in wanted if problem.rectangle(*c)[0] <= px <= problem.rectangle(*c)[2]
                and problem.rectangle(*c)[1] <= py <= problem.rectangle(*c)[3]]
        seen.append((cell[0] if cell else (px, py), int(text)))
        column, row = grid_map.user_to_pixel(ux, uy)
        if dark_pixels(image, (column - 5 * len(text), row - 10, column + 5 * len(text), row + 1),
                       96) < 3:
            problems.append("the pair number %s shows no ink" % text)
    if sorted(seen) != sorted(wanted):
        problems.append("pair numbers %s, expected %s" % (sorted(seen), sorted(wanted)))
    print("  %s: pair numbers %s" % (name, sorted(seen)))
    return problems


def circle_shows(problem, grid_map):
    r = abs(problem.radius)
    if r == 0:
        return False
    near_x = max(grid_map.left - problem.cx, 0, problem.cx - grid_map.right)
    near_y = max(grid_map.bottom - problem.cy, 0, problem.cy - grid_map.top)
    far_x = max(abs(grid_map.left - problem.cx), abs(grid_map.right - problem.cx))
    far_y = max(abs(grid_map.bottom - problem.cy), abs(grid_map.top - problem.cy))
    return near_x ** 2 + near_y ** 2 <= r * r <= far_x ** 2 + far_y ** 2


def check_legend(problem, case, marks_drawn, root, grid_map, image, name):
    """The legend names exactly what the picture draws, and shows a swatch only for those."""
    expected = []
    numbers = {"offending": case.get("number"), "earlier twin": case.get("twin_number"),
               "earlier farther": case["earlier"][1] if case.get("earlier") else None,
               "last accepted": case["last"][1] if case.get("last") else None}
    for mark, label in (("accepted", "accepted"), ("last accepted", "last accepted"),
                        ("offending", "offending"), ("earlier twin", "earlier twin"),
                        ("earlier farther", "earlier, farther out"), ("missing", "missing"),
                        ("not read", "not read (after the fault)"),
                        ("not known", "not known (past the bytes kept)")):
        if mark not in marks_drawn:
            continue
        if numbers.get(mark):
            label += " (pair %d)" % numbers[mark]
        expected.append(label)
    if case.get("read_x"):
        expected.append("x %d read, its y malformed (pair %d)" % case["read_x"])
    if (grid_map.left <= problem.cx <= grid_map.right
            and grid_map.bottom <= problem.cy <= grid_map.top):
        expected.append("centre")
    if circle_shows(problem, grid_map):
        expected.append("circle of the radius (%d)" % abs(problem.radius))
    legend = [text for _, _, text in texts_of_group(root, "legend")]
    problems = []
    if legend != expected:
        problems.append("the legend says %s, expected %s" % (legend, expected))
    # The swatches' colours, in the legend's rows alone.
    rows = [uy for _, uy, _ in texts_of_group(root, "legend")]
    if rows:
        top = int(grid_map.user_to_pixel(0, min(rows) - 16)[1])
        colours = {classify(rgb) for rgb in image.colours(0, top, image.width,
                                                          image.height).values()}
        for mark in set(MARK_COLOURS) - GREY_MARKS:
            if (mark in colours) != (mark in marks_drawn):
                problems.append("the legend %s the %s swatch"
                                % ("shows" if mark in colours else "lacks", mark))
    print("  %s: legend %s" % (name, legend))
    return problems


def read_x_boxes(problem, case, grid_map):
    """The pixel boxes the read x's column outline covers: its two sides, three pixels either
    way."""
    if not case.get("read_x"):
        return []
    x0, _, x1, _ = problem.rectangle(case["read_x"][0], 0)
    boxes = []
    for x in (x0, x1):
        column = grid_map.pixel(x, 0)[0]
        boxes.append((column - 3, -1e9, column + 3, 1e9))
    return boxes


def check_read_x(problem, case, grid_map, image, name):
    """The read x's column shows as an outline along both its sides, the length of the grid."""
    x0, _, x1, _ = problem.rectangle(case["read_x"][0], 0)
    problems = []
    for x in (x0, x1):
        if not grid_map.left <= x <= grid_map.right:
            continue
        seen = 0
        rows = [grid_map.bottom + (grid_map.top - grid_map.bottom) * (i + 0.5) / 20
                for i in range(20)]
        for y in rows:
            column, row = grid_map.pixel(x, y)
            seen += classify(image.rgb(int(column), int(row))) == "x column"
        print("  %s: the read x's column side at x %g: %d of %d rows" % (name, x, seen, len(rows)))
        if seen < len(rows) * 3 // 4:
            problems.append("the read x's column shows at x %g in %d of %d rows"
                            % (x, seen, len(rows)))
    return problems


def check_axis_names(root, grid_map, image, name):
    """The axes are named: x under the grid's coordinates, y to the left of its own."""
    names = texts_of_group(root, "axis-names")
    problems = []
    if sorted(text for _, _, text in names) != ["x", "y"]:
        return ["the axes are named %s, x and y expected" % [t for _, _, t in names]]
    grid_left, grid_top = grid_map.user_to_pixel(grid_map.x, grid_map.y)
    grid_right, grid_bottom = grid_map.user_to_pixel(grid_map.x + grid_map.width,
                                                     grid_map.y + grid_map.height)
    for ux, uy, text in names:
        column, row = grid_map.user_to_pixel(ux, uy)
        if text == "x" and not (row > grid_bottom and grid_left < column < grid_right):
            problems.append("the x axis's name stands at (%d, %d), not under the grid"
                            % (column, row))
        if text == "y" and not (column < grid_left and grid_top < row < grid_bottom):
            problems.append("the y axis's name stands at (%d, %d), not left of the grid"
                            % (column, row))
        box = (column - 8, row - 11, column + 10, row + 3)
        if dark_pixels(image, box, 128) < 3:
            problems.append("the %s axis's name shows no ink" % text)
    return problems


def check_case(explain, folder, case, work):
    name = case["name"]
    paths = {f: os.path.join(folder, f) for f in ("input.txt", "output.txt", "answer.txt")}
    for path in paths.values():
        if not os.path.isfile(path):
            raise Failure("no file %s" % path)
    with open(paths["input.txt"]) as f:
        problem = Problem(f.read())
    svg_path = os.path.join(work, name + ".svg")
    command = [explain, paths["input.txt"], paths["output.txt"], paths["answer.txt"],
               "--svg", svg_path]
    result = subprocess.run(command, capture_output=True, timeout=60,
                            stdin=subprocess.DEVNULL)
    if not os.path.isfile(svg_path) or os.path.getsize(svg_path) == 0:
        raise Failure("%s wrote no picture (exit code %d)\nstdout: %s\nstderr: %s"
                      % (" ".join(command), result.returncode,
                         result.stdout.decode(errors="replace").strip(),
                         result.stderr.decode(errors="replace").strip()))
    print("  %s: exit code %d, %d bytes of SVG" % (name, result.returncode,
                                                    os.path.getsize(svg_path)))
    image = render(svg_path, os.path.join(work, name + ".png"))
    grid_map = GridMap(svg_path, image)
    print("  %s: viewport x %g..%g, y %g..%g, %dx%d px image"
          % (name, grid_map.left, grid_map.right, grid_map.bottom, grid_map.top,
             image.width, image.height))

    # Only cells wholly inside the viewport are looked at.
    left, right = math.ceil(grid_map.left), math.floor(grid_map.right)
    bottom, top = math.ceil(grid_map.bottom), math.floor(grid_map.top)
    cells = problem.cells_within(left, bottom, right, top)
    expected = expected_marks(problem, case, cells)
    # A window smaller than the circle need not hold every accepted pair; it holds its focus.
    required = [tuple(c) for c in case["accepted"]] if not case.get("focus") else [case["focus"]]
    if case.get("offending"):
        required.append(tuple(case["offending"]))
    for cell in required:
        if cell not in expected:
            raise Failure("%s: cell %s lies outside the viewport" % (name, cell))

    root = ET.parse(svg_path).getroot()
    keep_out = number_boxes(root, grid_map)
    problems = []
    if case.get("focus"):
        x0, y0, x1, y1 = problem.rectangle(*case["focus"])
        centre = ((grid_map.left + grid_map.right) / 2, (grid_map.bottom + grid_map.top) / 2)
        print("  %s: window centred on (%g, %g)" % (name, centre[0], centre[1]))
        if centre != ((x0 + x1) / 2, (y0 + y1) / 2):
            problems.append("the window is centred on (%g, %g), not on cell %s"
                            % (centre[0], centre[1], case["focus"]))
    stdout = result.stdout.decode("utf-8", errors="replace")
    said = dict(line.split(": ", 1) for line in stdout.splitlines()[:2] if ": " in line)
    printed = [line for line in stdout.splitlines() if line.startswith("picture: ")]
    caption = printed[-1][len("picture: " + svg_path + " ("):-1] if printed else "?"
    problems += check_title(svg_path, root, grid_map,
                            said.get("verdict", "?") + "  " + said.get("comment", "?"), caption,
                            work, name)
    problems += check_axes(problem, root, grid_map, image, name)
    problems += check_numbers(problem, case, root, grid_map, image, name)
    problems += check_axis_names(root, grid_map, image, name)
    if "first_missing" in case and "first missing cell: %s\n" % case["first_missing"] not in stdout:
        problems.append("the explanation does not say the first missing cell is %s:\n%s"
                        % (case["first_missing"], stdout))
    # What shows, and so what the legend names: a mark under another's (a missing cell under
    # the offending one) does not.
    drawn = {m for m in expected.values() if m != "unmarked"}
    if case.get("twin"):
        drawn.add("earlier twin")
    if case.get("read_x"):
        drawn.add("x column")
        problems += check_read_x(problem, case, grid_map, image, name)
    problems += check_legend(problem, case, drawn, root, grid_map, image, name)
    counts = {}
    column_out = read_x_boxes(problem, case, grid_map)
    for cell in cells:
        mark = expected[cell]
        point = sample_point(problem, grid_map, cell, keep_out + column_out)
        if point is None:
            if mark != "unmarked":
                problems.append("cell %s is too small to sample" % (cell,))
            continue
        column, row = grid_map.pixel(*point)
        seen = classify(image.rgb(int(column), int(row)))
        ok = seen == mark if mark != "unmarked" else seen not in MARK_COLOURS
        counts[mark] = counts.get(mark, 0) + 1
        if mark != "unmarked" or not ok:
            print("  %s: cell %s at (%g, %g), pixel (%d, %d): %s, %s %s"
                  % (name, cell, point[0], point[1], column, row, seen,
                     "expected" if ok else "EXPECTED", mark))
        if not ok:
            problems.append("cell %s shows %s, expected %s" % (cell, seen, mark))
    print("  %s: %s" % (name, ", ".join("%d %s" % (n, m) for m, n in sorted(counts.items()))))

    # The earlier twin shows at the rim of the repeated cell, a tenth of the way in from a corner.
    if case.get("twin"):
        x0, y0, x1, y1 = problem.rectangle(*case["twin"])
        column, row = grid_map.pixel(x0 + (x1 - x0) * 0.08, y0 + (y1 - y0) * 0.08)
        seen = classify(image.rgb(int(column), int(row)))
        print("  %s: rim of cell %s, pixel (%d, %d): %s" % (name, case["twin"], column, row, seen))
        if seen != "earlier twin":
            problems.append("the rim of cell %s shows %s, expected earlier twin"
                            % (case["twin"], seen))

    # A colour no cell should have appears nowhere.
    absent = set(MARK_COLOURS) - GREY_MARKS - drawn
    found = {}
    for (c, r), rgb in image.colours(*grid_map.area()).items():
        seen = classify(rgb)
        if seen in absent:
            where, n = found.get(seen, ((c, r), 0))
            found[seen] = (where, n + 1)
    for mark, ((c, r), n) in sorted(found.items()):
        problems.append("%d shades of the %s colour in the grid area, one at pixel (%d, %d)"
                        % (n, mark, c, r))
    print("  %s: grid area free of the colours of %s: %s"
          % (name, ", ".join(sorted(absent)) or "-", "no" if found else "yes"))
    if problems:
        raise Failure("%s:\n    %s" % (name, "\n    ".join(problems)))


# --- Self-tests of the reader ------------------------------------------------------------------


def self_test_decoder():
    generator = random.Random(1)
    for channels in (3, 4):
        width, height = 7, 11
        pixels = bytearray(generator.randrange(256) for _ in range(width * height * channels))
        png = encode_png(width, height, channels, pixels, [0, 1, 2, 3, 4])
        decoded = decode_png(png)
        if decoded != (width, height, channels, pixels):
            raise Failure("the decoder misreads a %d-channel PNG with every filter" % channels)
    print("self-test: PNG decoder reads RGB and RGBA with filter types 0-4")


# Two hand-written pictures: one opaque, one with a transparent corner (RGB and RGBA from
# rsvg-convert), both with a nested grid of y-up plane units, scaled unevenly.
HAND_SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="120" height="90" viewBox="0 0 240 180">
{background}
<svg id="grid" x="20" y="30" width="200" height="120" viewBox="-10 -20 20 30"
     preserveAspectRatio="{ratio}">
<rect x="-10" y="-20" width="10" height="15" fill="#43a047"/>
<rect x="0" y="-20" width="10" height="15" fill="#e53935"/>
<rect x="-10" y="-5" width="10" height="15" fill="#1e88e5"/>
</svg>
</svg>
"""


def self_test_rendering(work):
    samples = [((-5, 12), "accepted"), ((5, 12), "offending"), ((-5, -2), "missing"),
               ((5, -2), "white")]
    variants = [('<rect width="240" height="180" fill="#ffffff"/>', "none"),
                ("", "none"), ("", "xMidYMid meet")]
    for index, (background, ratio) in enumerate(variants):
        svg_path = os.path.join(work, "hand%d.svg" % index)
        with open(svg_path, "w") as f:
            f.write(HAND_SVG.format(background=background, ratio=ratio))
        image = render(svg_path, os.path.join(work, "hand%d.png" % index))
        grid_map = GridMap(svg_path, image)
        for (px, py), mark in samples:
            column, row = grid_map.pixel(px, py)
            seen = classify(image.rgb(int(column), int(row)))
            if seen != mark:
                raise Failure("self-test: hand-made picture %d (%d channels, %s) shows %s at "
                              "(%g, %g), expected %s" % (index, image.channels, ratio, seen,
                                                         px, py, mark))
        print("self-test: hand-made picture %d (%d channels, preserveAspectRatio %s) maps and "
              "reads as drawn" % (index, image.channels, ratio))


def main(argv):
    self_only = argv[1:] == ["--self-test"]
    if not self_only and len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if shutil.which("rsvg-convert") is None:
        print("SKIP: rsvg-convert not found (Debian package librsvg2-bin)")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="svg_pixels_") as work:
        try:
            self_test_decoder()
            self_test_rendering(work)
        except Failure as failure:
            print("FAIL: %s" % failure)
            return 1
        if self_only:
            print("PASS: self-tests")
            return 0
        explain = os.path.abspath(argv[1])
        examples = argv[2]
        if not (os.path.isfile(explain) and os.access(explain, os.X_OK)):
            print("FAIL: the explain tool %s is not an executable file" % explain)
            return 1
        failures = []
        try:
            all_cases = cases(examples)
        except (Failure, OSError) as failure:
            print("FAIL: %s" % failure)
            return 1
        for case in all_cases:
            print("%s:" % case["name"])
            folder = os.path.join(examples, case["name"])
            if "files" in case:
                folder = os.path.join(work, case["name"])
                os.makedirs(folder)
                for file_name, text in case["files"].items():
                    with open(os.path.join(folder, file_name), "wb") as f:
                        f.write(text if isinstance(text, bytes) else text.encode())
            try:
                check_case(explain, folder, case, work)
            except Failure as failure:
                failures.append(str(failure))
                print("  FAIL: %s" % failure)
            except (OSError, subprocess.SubprocessError) as error:
                failures.append("%s: %s" % (case["name"], error))
                print("  FAIL: %s" % error)
        if failures:
            print("FAIL: %d of %d cases:\n%s" % (len(failures), len(all_cases),
                                                "\n".join(failures)))
            return 1
        print("PASS: %d cases" % len(all_cases))
        return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
