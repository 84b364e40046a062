// Linux: mappings of their own, so that a block starts on a page boundary the system can align to
// 2 MiB (a malloc'd block starts past the allocator's header, and its first large page is lost),
// transparent huge pages asked for with madvise, and growth by mremap, which moves the pages
// rather than their bytes.
#include <sys/mman.h>

#include "framework/platform/large_pages.h"

namespace checker {
namespace {

void* advised(void* block, std::size_t bytes) {
  if (block == MAP_FAILED) return nullptr;
  // A refusal (no transparent huge pages in this kernel) leaves ordinary pages: ignored.
  if (bytes >= kLargePageBytes) (void)::madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

}  // namespace

void* allocate_large_block(std::size_t bytes) {
  return advised(::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0),
                 bytes);
}

void* grow_large_block(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  return advised(::mremap(block, old_bytes, new_bytes, MREMAP_MAYMOVE), new_bytes);
}

void free_large_block(void* block, std::size_t bytes) {
  if (block != nullptr) (void)::munmap(block, bytes);
}

}  // namespace checker
