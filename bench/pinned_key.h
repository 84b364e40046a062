// The hash key of the pinned-key checker, shared with the tool that searches pairs against it:
// it stands for a key an attacker has learnt, so the search knows which pairs collide.
#pragma once

#include <cstdint>

namespace bench {

inline constexpr std::uint64_t kPinnedKey = 0x0123456789ABCDEFULL;

}  // namespace bench
