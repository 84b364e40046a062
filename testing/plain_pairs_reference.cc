/*
 * Walks the block token by token from `at`, two tokens to a pair, and stores a pair only once both
 * have passed every check, so a refused second token drops its first as well.
 */
#include "testing/plain_pairs_reference.h"

#include <optional>
#include <string_view>

#include "framework/text/char_set.h"
#include "framework/text/integer_syntax.h"
#include "framework/text/token_scan.h"

namespace checker {

std::vector<ReferencePair> reference_plain_pairs(std::span<const unsigned char> block,
                                                 std::size_t at, std::size_t most) {
  std::vector<ReferencePair> taken;
  while (taken.size() < most) {
    std::int32_t values[2] = {0, 0};
    std::size_t end = 0;
    for (std::int32_t& value : values) {
      // The block is never the file's last bytes here: a token that meets its end is declined.
      const TokenScan token = scan_token(block, at, false);
      // The stop is tested first, since token.end is used as an index only for a finished token.
      if (token.stop != TokenStop::Token || !blank_set.contains(block[token.end])) return taken;
      const std::string_view text(reinterpret_cast<const char*>(block.data()) + token.begin,
                                  token.end - token.begin);
      if (text.size() > 16 || text.find_first_of("+$") != std::string_view::npos) return taken;
      const std::optional<std::int32_t> parsed = parse_integer(text);
      if (!parsed) return taken;
      value = *parsed;
      end = token.end;
      at = end;
    }
    // From offset 0, "1 2 " gives {1, 2, 3}, and the next scan starts on that blank.
    taken.push_back({values[0], values[1], static_cast<std::uint32_t>(end)});
  }
  return taken;
}

}  // namespace checker
