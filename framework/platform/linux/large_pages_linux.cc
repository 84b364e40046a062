// Linux: mappings of their own, so that a block starts on a page boundary the system can align to
// 2 MiB (a malloc'd block starts past the allocator's header, and its first large page is lost),
// transparent huge pages asked for with madvise, and growth by mremap, which moves the pages
// rather than their bytes. New anonymous pages are zero.
#include <sys/mman.h>

#include "framework/platform/large_pages.h"

namespace checker {
namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif

// The pages of [block + from, block + bytes) asked for as large ones, then mapped at once: a table
// reads a slot before it writes it, and a page first met by a read is mapped twice (the zero page,
// then its own). Either request may be refused (an older kernel, no transparent huge pages): the
// pages are then ordinary ones, mapped when first met.
void* prepared(void* block, std::size_t from, std::size_t bytes) {
  if (block == MAP_FAILED) return nullptr;
  if (bytes >= kLargePageBytes) (void)::madvise(block, bytes, MADV_HUGEPAGE);
  (void)::madvise(static_cast<char*>(block) + from, bytes - from, MADV_POPULATE_WRITE);
  return block;
}

}  // namespace

void* allocate_large_block(std::size_t bytes) {
  return prepared(
      ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), 0, bytes);
}

void* grow_large_block(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  return prepared(::mremap(block, old_bytes, new_bytes, MREMAP_MAYMOVE), old_bytes, new_bytes);
}

void free_large_block(void* block, std::size_t bytes) {
  if (block != nullptr) (void)::munmap(block, bytes);
}

}  // namespace checker
