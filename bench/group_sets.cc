// group_sets SHAPE COUNT OUTPUT ANSWER: writes COUNT distinct pairs of one distance for the grid
// "1 1 10 0 0" (the pairs (65536·a, 65536·b) whose squares wrap to 0 and whose measure is 0), in
// a shape a contestant could choose, and the answer file with the count. Shapes:
//   benign         the order cellgen --one-distance uses: a from 1, b from 1, nested
//   x-progression  x over consecutive a, in as few fixed rows of y as the count needs
//   y-progression  the same transposed
//   grid           a square block of a and b
//   few-bits       a and b each with at most three bits set
//   crafted        pairs whose home slots, with every key drawn as bench::kPinnedKey, all fall
//                  into one window of 64 slots of the large table the group reaches at COUNT
//                  pairs
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/pinned_key.h"
#include "cellcheck/cell_distance.h"
#include "cellcheck/equal_group.h"
#include "cellcheck/group_hash.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "group_sets: %s\n", why.c_str());
  std::exit(1);
}

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr,
               "group_sets: %s\nusage: group_sets SHAPE COUNT OUTPUT ANSWER\n"
               "SHAPE: benign, x-progression, y-progression, grid, few-bits or crafted\n",
               why.c_str());
  std::exit(2);
}

const cellcheck::Grid kGrid = cellcheck::make_grid(1, 1, 0, 0);

// The coordinate 65536·k, wrapped to 32 bits as the checker reads it.
std::int32_t coordinate(std::uint32_t k) { return static_cast<std::int32_t>(k << 16); }

bool of_one_distance(std::uint32_t a, std::uint32_t b) {
  return cellcheck::cell_distance(kGrid, coordinate(a), coordinate(b)) == 0;
}

class PairFile final {
 public:
  PairFile(const std::string& name, std::int64_t wanted) : wanted_(wanted) {
    file_ = std::fopen(name.c_str(), "wb");
    if (file_ == nullptr) fail("cannot create " + name);
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  }
  PairFile(const PairFile&) = delete;
  PairFile& operator=(const PairFile&) = delete;

  // Writes the pair (65536·a, 65536·b) if it is of one distance; false once the file is full.
  bool offer(std::uint32_t a, std::uint32_t b) {
    if (full()) return false;
    if (!of_one_distance(a, b)) return true;
    line_.clear();
    append(coordinate(a));
    line_.push_back(' ');
    append(coordinate(b));
    line_.push_back('\n');
    std::fwrite(line_.data(), 1, line_.size(), file_);
    ++written_;
    return !full();
  }

  bool full() const { return written_ >= wanted_; }
  std::int64_t written() const { return written_; }
  bool close() { return std::fclose(file_) == 0; }

 private:
  void append(std::int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line_.append(digits, result.ptr);
  }

  std::FILE* file_ = nullptr;
  std::string line_;
  std::int64_t wanted_;
  std::int64_t written_ = 0;
};

void benign(PairFile& out) {
  for (std::uint32_t a = 1; a <= 32767; ++a) {
    for (std::uint32_t b = 1; b <= 32767; ++b) {
      if (!out.offer(a, b)) return;
    }
  }
}

// Rows of the other coordinate, 1, 2, ..., each walking the progression over every k.
void progression(PairFile& out, bool along_x) {
  for (std::uint32_t row = 1; row <= 65535; ++row) {
    for (std::uint32_t k = 1; k <= 65535; ++k) {
      if (!(along_x ? out.offer(k, row) : out.offer(row, k))) return;
    }
  }
}

void square_block(PairFile& out, std::int64_t count) {
  std::uint32_t side = 1;
  while (std::int64_t{side} * side < count) ++side;
  for (std::uint32_t a = 1; a <= side; ++a) {
    for (std::uint32_t b = 1; b <= side; ++b) {
      if (!out.offer(a, b)) return;
    }
  }
}

void few_bits(PairFile& out) {
  std::vector<std::uint32_t> values;
  for (std::uint32_t k = 0; k <= 65535; ++k) {
    if (std::popcount(k) <= 3) values.push_back(k);
  }
  for (const std::uint32_t a : values) {
    for (const std::uint32_t b : values) {
      if (!out.offer(a, b)) return;
    }
  }
}

// Homes are the large table's hash's top bits, so pairs whose top log2(slots / 64) bits are all 0
// share the first 64-slot window at the final size, and at every smaller size too. The hash is
// computed first and the costlier measure only for its matches. An a or b with bit 14 set is
// skipped unhashed: its neighbour's square, 2·65536·a + 1, wraps negative, so it is never of one
// distance.
void crafted(PairFile& out, std::int64_t count) {
  const std::uint64_t slots =
      cellcheck::EqualGroup::large_slots_for(static_cast<std::size_t>(count));
  cellcheck::TabulationHash hash;
  hash.fill([] { return bench::kPinnedKey; });
  const int window_bits = std::countr_zero(slots) - 6;
  std::uint64_t scanned = 0;
  std::int64_t hash_matches = 0;
  for (std::uint32_t a = 0; a <= 65535 && !out.full(); ++a) {
    if ((a & 0x4000) != 0) continue;
    for (std::uint32_t b = 0; b <= 65535; ++b) {
      if ((b & 0x4000) != 0) continue;
      ++scanned;
      const std::uint32_t home = hash(cellcheck::group_key({coordinate(a), coordinate(b)}));
      if (window_bits > 0 && (home >> (32 - window_bits)) != 0) continue;
      ++hash_matches;
      if (!out.offer(a, b)) break;
    }
  }
  std::fprintf(stderr,
               "group_sets: crafted: %llu candidates scanned, %lld in the window of 64 slots of "
               "%llu, %lld of one distance\n",
               static_cast<unsigned long long>(scanned), static_cast<long long>(hash_matches),
               static_cast<unsigned long long>(slots), static_cast<long long>(out.written()));
  if (!out.full()) {
    fail("only " + std::to_string(out.written()) + " pairs of one distance fall into one window " +
         "of 64 slots of the " + std::to_string(slots) + "-slot table, not " +
         std::to_string(count));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) usage("four arguments are needed");
  const std::string_view shape = argv[1];
  const std::string_view count_text = argv[2];
  std::int64_t count = 0;
  const auto [end, error] =
      std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
  if (error != std::errc() || end != count_text.data() + count_text.size() || count < 1 ||
      count > INT32_MAX) {
    usage("COUNT takes a number from 1 to " + std::to_string(INT32_MAX));
  }

  PairFile out(argv[3], count);
  if (shape == "benign") {
    benign(out);
  } else if (shape == "x-progression") {
    progression(out, true);
  } else if (shape == "y-progression") {
    progression(out, false);
  } else if (shape == "grid") {
    square_block(out, count);
  } else if (shape == "few-bits") {
    few_bits(out);
  } else if (shape == "crafted") {
    crafted(out, count);
  } else {
    usage("unknown shape " + std::string(shape));
  }
  if (!out.full()) {
    fail("only " + std::to_string(out.written()) + " pairs of one distance have the shape " +
         std::string(shape) + ", not " + std::to_string(count));
  }
  if (!out.close()) fail(std::string("cannot write ") + argv[3]);

  std::FILE* answer = std::fopen(argv[4], "wb");
  if (answer == nullptr) fail(std::string("cannot create ") + argv[4]);
  std::fprintf(answer, "%lld\n", static_cast<long long>(count));
  if (std::fclose(answer) != 0) fail(std::string("cannot write ") + argv[4]);
  return 0;
}
