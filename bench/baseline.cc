// The checker a jury member writes by hand: iostreams, and a linear search of the pairs at the
// current distance. Same judgement as cellcheck on well-formed files; prints its verdict.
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
  long long w = 0, h = 0, r = 0, cx = 0, cy = 0, n = 0;
  in >> w >> h >> r >> cx >> cy;
  ans >> n;
  long long ccx = cx / w * w;
  if (ccx > cx) ccx -= w;
  long long ccy = cy / h * h;
  if (ccy > cy) ccy -= h;
  auto sq = [](long long v) { return v * v; };
  auto distance = [&](long long x, long long y) {
    long long d = std::min(std::min(sq(x - cx) + sq(y - cy), sq(x + w - cx) + sq(y - cy)),
                           std::min(sq(x + w - cx) + sq(y + h - cy), sq(x - cx) + sq(y + h - cy)));
    if (x == ccx) d = std::min(sq(y - cy), sq(y + h - cy));
    if (y == ccy) d = std::min(sq(x - cx), sq(x + w - cx));
    if (x == ccx && y == ccy) d = 0;
    return d;
  };
  std::vector<std::pair<long long, long long>> group;
  long long last = 0;
  for (long long i = 0; i < n; ++i) {
    long long x = 0, y = 0;
    if (!(out >> x >> y)) return std::puts("WA too few"), 2;
    const long long d = distance(x, y);
    if (d < last) return std::puts("WA order"), 2;
    if (d > r * r) return std::puts("WA radius"), 2;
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
