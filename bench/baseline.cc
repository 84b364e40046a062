// The checker a jury member writes by hand: iostreams, and a linear search of the pairs at the
// current distance. Same judgement as cellcheck on well-formed files, in the same wrapping
// 32-bit measure; prints its verdict.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: baseline INPUT OUTPUT ANSWER [RESULT]\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::ifstream out(argv[2]);
  std::ifstream ans(argv[3]);
  std::int32_t w = 0, h = 0, r = 0, cx = 0, cy = 0, n = 0;
  in >> w >> h >> r >> cx >> cy;
  ans >> n;
  std::int32_t ccx = cx / w * w;
  if (ccx > cx) ccx -= w;
  std::int32_t ccy = cy / h * h;
  if (ccy > cy) ccy -= h;
  // Wrapping arithmetic, done in unsigned to stay defined.
  auto wrap = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
  auto sq = [&](std::int32_t a, std::int32_t b) {
    const std::uint32_t d = static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b);
    return d * d;
  };
  auto distance = [&](std::int32_t x, std::int32_t y) {
    const std::int32_t xw = wrap(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(w));
    const std::int32_t yh = wrap(static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(h));
    std::int32_t d =
        std::min(std::min(wrap(sq(x, cx) + sq(y, cy)), wrap(sq(xw, cx) + sq(y, cy))),
                 std::min(wrap(sq(xw, cx) + sq(yh, cy)), wrap(sq(x, cx) + sq(yh, cy))));
    if (x == ccx) d = std::min(wrap(sq(y, cy)), wrap(sq(yh, cy)));
    if (y == ccy) d = std::min(wrap(sq(x, cx)), wrap(sq(xw, cx)));
    if (x == ccx && y == ccy) d = 0;
    return d;
  };
  std::vector<std::pair<std::int32_t, std::int32_t>> group;
  std::int32_t last = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t x = 0, y = 0;
    if (!(out >> x >> y)) return std::puts("WA too few"), 2;
    const std::int32_t d = distance(x, y);
    if (d < last) return std::puts("WA order"), 2;
    if (d > wrap(sq(r, 0))) return std::puts("WA radius"), 2;
    if (d == last) {
      for (const auto& p : group) {
        if (p.first == x && p.second == y) return std::puts("WA repeat"), 2;
      }
    } else {
      group.clear();
    }
    group.emplace_back(x, y);
    last = d;
  }
  std::string extra;
  if (out >> extra) return std::puts("WA extra"), 2;
  std::puts("ok");
  return 0;
}
