// Systems without a way to ask for large pages here: plain allocations.
#include <cstdlib>

#include "framework/platform/large_pages.h"

namespace checker {

void* allocate_large_block(std::size_t bytes) { return std::malloc(bytes); }

void* grow_large_block(void* block, std::size_t /*old_bytes*/, std::size_t new_bytes) {
  return std::realloc(block, new_bytes);
}

void free_large_block(void* block, std::size_t /*bytes*/) { std::free(block); }

}  // namespace checker
