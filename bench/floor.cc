// The floor for reading a checker's output: large blocks straight from the file and every
// integer parsed, with no checks at all. Prints how many integers it saw and their sum, so the
// work cannot be optimised away.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: floor INPUT OUTPUT [ANSWER [RESULT]]\n");
    return 2;
  }
  const int fd = ::open(argv[2], O_RDONLY);
  if (fd < 0) return 2;
  std::vector<unsigned char> block(std::size_t{1} << 20);
  std::uint64_t count = 0;
  std::uint64_t sum = 0;
  std::uint64_t value = 0;
  bool negative = false;
  bool in_number = false;
  for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) {
    for (ssize_t i = 0; i < got; ++i) {
      const unsigned char c = block[static_cast<std::size_t>(i)];
      if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        in_number = true;
      } else {
        if (in_number) {
          sum += negative ? 0 - value : value;
          ++count;
        }
        negative = c == '-';
        in_number = false;
        value = 0;
      }
    }
  }
  if (in_number) {
    sum += negative ? 0 - value : value;
    ++count;
  }
  std::printf("%llu integers, sum %llu\n", static_cast<unsigned long long>(count),
              static_cast<unsigned long long>(sum));
  return 0;
}
