#include "testing/plain_pairs_reference.h"

#include <optional>

#include "framework/input/block_scan.h"

namespace checker {

std::vector<ReferencePair> reference_plain_pairs(std::span<const unsigned char> block,
                                                 std::size_t at, std::size_t most) {
  std::vector<ReferencePair> taken;
  while (taken.size() < most) {
    std::int32_t values[2] = {0, 0};
    std::size_t end = 0;
    for (std::int32_t& value : values) {
      const std::optional<ScannedDecimal> scanned = scan_plain_decimal(block, at);
      if (!scanned || block[scanned->end] == end_marker) return taken;
      const std::size_t start = first_outside(block, at, blank_set);
      const std::size_t digits = start + (block[start] == '-' ? 1 : 0);
      if (block[digits] == '0' && scanned->end - digits > 1) return taken;
      value = scanned->value;
      end = scanned->end;
      at = end + 1;
    }
    taken.push_back({values[0], values[1], static_cast<std::uint32_t>(end)});
  }
  return taken;
}

}  // namespace checker
