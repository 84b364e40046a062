// scalar_sum INPUT OUTPUT [...]: the project's own scalar read-and-parse of a checker's output
// (the second argument, so that it takes the checker's), no checks at all: large blocks straight
// from the file and every integer summed, in a loop of eight-byte steps over runs of non-digits
// and a sentinel after every digit run. A yardstick of this project's making, not the floor: the
// shared one (../shared/bench/limit.cpp, run by compare.py) parses the same bytes some 1.6 times
// faster, and the targets are set against it.
// Prints how many integers it saw and their sum, so the work cannot be optimised away.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;
// Room before the block for an unfinished token carried over, and after it for the sentinel and
// the eight-byte steps that look past it.
constexpr std::size_t kCarry = 256;
constexpr std::size_t kSlack = 64;

std::uint64_t load8(const unsigned char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The bytes of `word` that are decimal digits, as their top bits (exact for the first one).
std::uint64_t digit_bytes(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  const std::uint64_t x = word ^ (kOnes * '0');  // digits become 0-9
  return (x - kOnes * 10) & ~x & (kOnes * 0x80);
}

struct Totals {
  std::uint64_t count = 0;
  std::uint64_t sum = 0;
};

// Every integer in [begin, end), where *end is a digit sentinel followed by a non-digit, and
// begin[-1] is readable.
void parse(const unsigned char* p, const unsigned char* end, Totals& totals) {
  for (;;) {
    while (digit_bytes(load8(p)) == 0) p += 8;
    p += __builtin_ctzll(digit_bytes(load8(p))) / 8;
    if (p >= end) return;
    const bool negative = p[-1] == '-';
    std::uint64_t value = 0;
    for (unsigned digit; (digit = static_cast<unsigned>(*p - '0')) < 10; ++p) {
      value = value * 10 + digit;
    }
    totals.sum += negative ? 0 - value : value;
    ++totals.count;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: scalar_sum INPUT OUTPUT [ANSWER [RESULT]]\n");
    return 2;
  }
  const int fd = ::open(argv[2], O_RDONLY);
  if (fd < 0) return 2;
  auto* const buffer =
      static_cast<unsigned char*>(std::aligned_alloc(64, kCarry + kBlock + kSlack));
  if (buffer == nullptr) return 2;
  unsigned char* const block = buffer + kCarry;  // 64-byte aligned, as kCarry is a multiple of 64
  Totals totals;
  std::size_t carried = 0;  // bytes of an unfinished token, just before `block`
  for (;;) {
    const ssize_t got = ::read(fd, block, kBlock);
    if (got < 0) return 2;
    unsigned char* const begin = block - carried;
    unsigned char* end = block + got;
    // A token that may go on in the next block waits for it, unless this is the last block.
    unsigned char* finished = end;
    if (got > 0) {
      while (finished > begin &&
             (static_cast<unsigned>(finished[-1] - '0') < 10 || finished[-1] == '-')) {
        --finished;
      }
      if (end - finished > static_cast<std::ptrdiff_t>(kCarry - 1)) finished = end;  // too long
    }
    unsigned char saved[2];
    std::memcpy(saved, finished, 2);
    finished[0] = '0';
    finished[1] = ' ';
    begin[-1] = ' ';
    parse(begin, finished, totals);
    std::memcpy(finished, saved, 2);
    if (got == 0) break;
    carried = static_cast<std::size_t>(end - finished);
    std::memmove(block - carried, finished, carried);
  }
  std::printf("%llu integers, sum %llu\n", static_cast<unsigned long long>(totals.count),
              static_cast<unsigned long long>(totals.sum));
  return 0;
}
