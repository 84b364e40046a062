// A hint to the system for a large table probed at random: back it with 2 MiB pages where the
// system can, so that the probes need one translation entry per 2 MiB rather than per 4 KiB.
// Only a hint: where the system has no such pages, or declines, the memory stays as it is.
#pragma once

#include <cstddef>

namespace checker {

// Tables smaller than this gain nothing from the hint.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// Advises the 2 MiB pages that lie wholly inside [data, data + bytes); best called before they
// are first written.
void advise_large_pages(void* data, std::size_t bytes);

}  // namespace checker
