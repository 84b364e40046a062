// Fuzz target: every kernel table held against the general way, over any bytes and any block
// split. (1) On each loaded block, every table's pair scan takes exactly the pairs the stream's
// own block scan reads up to the first pair the scans decline, and the AVX2 scan the same as its
// scalar twin. (2) Walking a whole output, a stream read through a table's scan and a twin read
// with read_long over the same bytes give the same (x, y) values and stand at the same byte after
// every pair. (3) The whole check gives the same verdict, comment, exit code and final state
// through every table as the general way, pair by pair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cellcheck/kernels/kernel_table.h"
#include "framework/input/check_stream.h"
#include "framework/kernels/pair_scan.h"
#include "testing/cells/check_on_path.h"
#include "testing/fake_platform.h"
#include "testing/kept_report.h"
#include "testing/plain_pairs_reference.h"

namespace {

using cellcheck::KernelTable;
using checker::FakePlatform;

[[noreturn]] void mismatch() { std::abort(); }

// (1) and (2): the output stream scans with the table's kernel, the answer stream (its twin over
// the same bytes and reads) with read_long; after each declined pair both read one the general
// way, until either ends.
void walk_both(const KernelTable& kernels, const std::string& output, std::size_t per_read,
               std::size_t most) {
  FakePlatform fake;
  fake.files["fast"] = {output, std::nullopt, per_read};
  fake.files["plain"] = {output, std::nullopt, per_read};
  checker::CheckStream& fast = checker::output_stream;
  checker::CheckStream& plain = checker::answer_stream;
  bool in_plain_pair = false;
  (void)checker::report_of([&] {
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): a reference to a global, never null
    fast.open("fast", checker::StreamRole::OutputFile);
    plain.open("plain", checker::StreamRole::AnswerFile);
    for (;;) {
      const checker::CheckStream::Unread unread = fast.unread();
      static checker::PlainPairs pairs;
      static checker::PlainPairs scalar_pairs;
      const std::size_t count = kernels.scan_plain_pairs(unread.block, unread.at, most, pairs);
      const std::vector<checker::ReferencePair> expected =
          checker::reference_plain_pairs(unread.block, unread.at, most);
      if (count != expected.size()) mismatch();
      if (checker::scan_plain_pairs_scalar(unread.block, unread.at, most, scalar_pairs) != count) {
        mismatch();
      }
      in_plain_pair = true;  // a pair the kernel took must read without a fault
      for (std::size_t i = 0; i < count; ++i) {
        if (pairs.firsts[i] != expected[i].x || pairs.seconds[i] != expected[i].y ||
            pairs.ends[i] != expected[i].end || scalar_pairs.firsts[i] != pairs.firsts[i] ||
            scalar_pairs.seconds[i] != pairs.seconds[i] || scalar_pairs.ends[i] != pairs.ends[i]) {
          mismatch();
        }
        const std::int32_t x = plain.read_long();
        const std::int32_t y = plain.read_long();
        fast.resume_at(pairs.ends[i]);
        if (x != pairs.firsts[i] || y != pairs.seconds[i]) mismatch();
        if (fast.position() != plain.position() || fast.current() != plain.current()) mismatch();
      }
      in_plain_pair = false;
      const bool fast_done = fast.seek_end();
      if (fast_done != plain.seek_end()) mismatch();
      if (fast_done) return;
      // The general way on both: a fault here ends the walk, as it would end the check.
      const std::int32_t x = fast.read_long();
      const std::int32_t y = fast.read_long();
      if (plain.read_long() != x || plain.read_long() != y) mismatch();
      if (fast.position() != plain.position() || fast.current() != plain.current()) mismatch();
    }
  });
  if (in_plain_pair) mismatch();
}

std::string decimal(int value) { return std::to_string(value); }

}  // namespace

// Byte 0 picks the block split; bytes 1 to 5 the grid (cell width, height, radius, centre) as
// small signed values; bytes 6 and 7 the pair count and the most pairs a scan may take; the rest
// is the output.
// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const std::size_t per_read = data[0] % 4 == 0   ? static_cast<std::size_t>(-1)
                               : data[0] % 4 == 1 ? std::size_t{data[0] / 4u % 8u + 1u}
                                                  : std::size_t{data[0] / 4u + 16u};
  auto small = [&](std::size_t i) { return static_cast<int>(static_cast<std::int8_t>(data[i])); };
  const std::string input = decimal(small(1) % 5 + 3) + " " + decimal(small(2) % 5 + 3) + " " +
                            decimal(small(3)) + " " + decimal(small(4)) + " " + decimal(small(5)) +
                            "\n";
  const std::string answer = decimal(data[6] * 4 + data[7] % 4) + "\n";
  const std::string output(reinterpret_cast<const char*>(data) + 8, size - 8);

  const std::size_t most =
      data[7] % 4 == 0 ? checker::PlainPairs::kMostPairs : std::size_t{data[7]} % 37 + 1;
  const checker_test::CheckEnd general =
      checker_test::check_with(checker_test::general_way(), input, output, answer, per_read);
  for (const KernelTable* kernels : checker_test::runnable_kernel_tables()) {
    walk_both(*kernels, output, per_read, most);
    if (!(checker_test::check_with(*kernels, input, output, answer, per_read) == general)) {
      mismatch();
    }
  }
  return 0;
}
