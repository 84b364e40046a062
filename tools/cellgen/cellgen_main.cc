// cellgen INPUT ANSWER OUTPUT [options]: writes the jury's answer (the number of cells within the
// radius) and a correct output (every such cell, ordered by distance, ties by x then y) for an
// input file. Options shape the output for benchmarks and tests:
//   --crlf            end lines with CR LF
//   --tabs            separate x and y by a tab
//   --blanks N        put N blanks before each token
//   --zeros W         pad every token with leading zeros to W bytes (at most 255)
//   --one-distance N  instead of the problem's cells, N distinct pairs whose measure is 0: the
//                     coordinates lie 65536·k from the centre, so the squares wrap to equal values
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cellcheck/cell_distance.h"
#include "framework/integer_syntax.h"
#include "tools/cellgen/cell_generator.h"

namespace {

using cellcheck::Grid;

// The input file's five values: the grid (its centre cell located) and the radius.
struct Problem {
  Grid grid;
  std::int32_t radius = 0;
};

struct Options {
  std::string input, answer, output;
  bool crlf = false;
  bool tabs = false;
  int blanks = 0;
  int zeros = 0;
  std::optional<std::int64_t> one_distance;
};

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "cellgen: " << why << "\n"
            << "usage: cellgen INPUT ANSWER OUTPUT [--crlf] [--tabs] [--blanks N] [--zeros W]"
               " [--one-distance N]\n";
  std::exit(2);
}

std::int64_t number_argument(int& i, int argc, char** argv, std::int64_t low, std::int64_t high) {
  if (++i >= argc) usage(std::string(argv[i - 1]) + " needs a number");
  std::int64_t value = 0;
  const std::string_view text = argv[i];
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    usage(std::string(argv[i - 1]) + " takes a number from " + std::to_string(low) + " to " +
          std::to_string(high));
  }
  return value;
}

Options parse_options(int argc, char** argv) {
  Options options;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--crlf")
      options.crlf = true;
    else if (arg == "--tabs")
      options.tabs = true;
    else if (arg == "--blanks")
      options.blanks = static_cast<int>(number_argument(i, argc, argv, 0, 1 << 20));
    else if (arg == "--zeros")
      options.zeros = static_cast<int>(number_argument(i, argc, argv, 0, 255));
    else if (arg == "--one-distance")
      options.one_distance = number_argument(i, argc, argv, 0, INT32_MAX);
    else if (arg.starts_with("--"))
      usage("unknown option " + std::string(arg));
    else
      files.emplace_back(arg);
  }
  if (files.size() != 3) usage("three file names are needed");
  options.input = files[0];
  options.answer = files[1];
  options.output = files[2];
  return options;
}

Problem read_problem(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) usage("cannot open " + name);
  std::vector<std::int32_t> values;
  std::string token;
  while (values.size() < 5 && in >> token) {
    const auto value = checker::parse_integer(token);
    if (!value || *value < -32768 || *value > 32767)
      usage(name + ": not a 16-bit integer: " + token);
    values.push_back(*value);
  }
  if (values.size() != 5) usage(name + " must hold five integers");
  if (values[0] == 0 || values[1] == 0) usage(name + ": a cell size of 0 has no cells");
  return {cellcheck::make_grid(values[0], values[1], values[3], values[4]), values[2]};
}

// Buffered writing of the output in the shape the options ask for.
class PairWriter final {
 public:
  PairWriter(const std::string& name, const Options& options) : options_(options) {
    file_ = std::fopen(name.c_str(), "wb");
    if (file_ == nullptr) usage("cannot create " + name);
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  }
  PairWriter(const PairWriter&) = delete;
  PairWriter& operator=(const PairWriter&) = delete;

  void write(std::int32_t x, std::int32_t y) {
    token(x);
    line_.push_back(options_.tabs ? '\t' : ' ');
    token(y);
    line_ += options_.crlf ? "\r\n" : "\n";
    std::fwrite(line_.data(), 1, line_.size(), file_);
    line_.clear();
  }

  bool close() { return std::fclose(file_) == 0; }

 private:
  void token(std::int32_t value) {
    line_.append(static_cast<std::size_t>(options_.blanks), ' ');
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::string_view text(digits, static_cast<std::size_t>(end - digits));
    if (!text.empty() && text.front() == '-') {
      line_.push_back('-');
      text.remove_prefix(1);
    }
    const std::size_t width = static_cast<std::size_t>(options_.zeros);
    const std::size_t used = text.size() + (value < 0 ? 1u : 0u);
    if (width > used) line_.append(width - used, '0');
    line_.append(text);
  }

  const Options& options_;
  std::FILE* file_ = nullptr;
  std::string line_;
};

// N distinct pairs of measure 0: (cx + 65536·a, cy + 65536·b) wraps every corner square that
// starts on the centre to 0, and the filter keeps the pairs whose other corners do not wrap
// below that.
std::int64_t write_one_distance(const Problem& problem, std::int64_t wanted, PairWriter& writer) {
  std::int64_t written = 0;
  for (std::int64_t a = 1; a <= 32767 && written < wanted; ++a) {
    for (std::int64_t b = 1; b <= 32767 && written < wanted; ++b) {
      const auto x = static_cast<std::int32_t>(problem.grid.centre_x + 65536 * a);
      const auto y = static_cast<std::int32_t>(problem.grid.centre_y + 65536 * b);
      if (cellcheck::cell_distance(problem.grid, x, y) != 0) continue;
      writer.write(x, y);
      ++written;
    }
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  const Problem problem = read_problem(options.input);

  PairWriter writer(options.output, options);
  std::int64_t count = 0;
  if (options.one_distance) {
    count = write_one_distance(problem, *options.one_distance, writer);
    if (count < *options.one_distance) {
      std::cerr << "cellgen: only " << count << " pairs of measure 0 exist for this grid\n";
    }
  } else {
    cellgen::CellStream cells(problem.grid, problem.radius);
    count = cells.count();
    if (count > INT32_MAX) {
      std::cerr << "cellgen: " << count
                << " cells: the checker reads the count as a 32-bit integer and cannot take it\n";
    }
    std::int64_t disagreeing = 0;
    std::int64_t written = 0;
    while (const auto cell = cells.next()) {
      if (cellcheck::cell_distance(problem.grid, cell->x, cell->y) != cell->distance) {
        ++disagreeing;
      }
      writer.write(cell->x, cell->y);
      ++written;
    }
    if (written != count) {
      std::cerr << "cellgen: internal error: counted " << count << ", wrote " << written << "\n";
      return 1;
    }
    if (disagreeing > 0) {
      std::cerr << "cellgen: for " << disagreeing
                << " cells the checker's 32-bit measure wraps and differs from the true "
                   "distance; the checker may reject this output\n";
    }
  }
  if (!writer.close()) usage("cannot write " + options.output);
  std::ofstream answer(options.answer, std::ios::binary);
  answer << count << "\n";
  if (!answer.flush()) usage("cannot write " + options.answer);
  return 0;
}
