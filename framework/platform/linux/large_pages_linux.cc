// Linux: transparent huge pages, asked for with madvise on the aligned part of the range.
#include <sys/mman.h>

#include <cstdint>

#include "framework/platform/large_pages.h"

namespace checker {

void advise_large_pages(void* data, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  const std::uintptr_t last = (start + bytes) & ~(kLargePageBytes - 1);
  if (first >= last) return;
  // A refusal (no transparent huge pages in this kernel) leaves ordinary pages: ignored.
  // NOLINTNEXTLINE(performance-no-int-to-ptr): an address inside the block, rounded to a page
  (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace checker
