// Wrong answer, too few cells: the lines are looked for no further than radius / size cells from
// the centre's own, one short of the farthest that can still touch the circle.
#include <algorithm>
#include <cstdio>
#include <vector>

using Int = long long;

struct Line {
  Int at;    // the lower corner's coordinate along the axis
  Int part;  // the line's share of the squared distance
};

struct Cell {
  Int distance;
  int x;
  int y;
};

// The largest multiple of size (> 0) not above v.
Int floor_multiple(Int v, Int size) {
  Int q = v / size;
  if (q * size > v) --q;
  return q * size;
}

// The lines along one axis whose part is within radius², nearest first or not.
std::vector<Line> lines_within(Int size, Int centre, Int radius) {
  const Int own = floor_multiple(centre, size);
  const Int reach = radius / size;
  std::vector<Line> lines;
  for (Int i = -reach; i <= reach; ++i) {
    const Int at = own + i * size;
    Int part = 0;
    if (i < 0) part = (centre - (at + size)) * (centre - (at + size));
    if (i > 0) part = (at - centre) * (at - centre);
    if (part <= radius * radius) lines.push_back({at, part});
  }
  return lines;
}

char buffer[1 << 16];
int used = 0;

void flush() {
  std::fwrite(buffer, 1, used, stdout);
  used = 0;
}

void put(Int v) {
  if (used > static_cast<int>(sizeof buffer) - 24) flush();
  if (v < 0) {
    buffer[used++] = '-';
    v = -v;
  }
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  while (n > 0) buffer[used++] = digits[--n];
}

int main() {
  Int width, height, radius, x, y;
  if (std::scanf("%lld %lld %lld %lld %lld", &width, &height, &radius, &x, &y) != 5) return 1;
  const std::vector<Line> columns = lines_within(width, x, radius);
  const std::vector<Line> rows = lines_within(height, y, radius);
  std::vector<Cell> cells;
  for (const Line& column : columns) {
    for (const Line& row : rows) {
      const Int distance = column.part + row.part;
      if (distance <= radius * radius) {
        cells.push_back({distance, static_cast<int>(column.at), static_cast<int>(row.at)});
      }
    }
  }
  std::sort(cells.begin(), cells.end(),
            [](const Cell& a, const Cell& b) { return a.distance < b.distance; });
  for (const Cell& cell : cells) {
    put(cell.x);
    buffer[used++] = ' ';
    put(cell.y);
    buffer[used++] = '\n';
  }
  flush();
}
