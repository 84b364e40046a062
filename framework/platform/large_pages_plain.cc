// Systems without a way to ask for large pages here: plain allocations.
#include <cstdlib>
#include <cstring>

#include "framework/platform/large_pages.h"

namespace checker {

void* allocate_large_block(std::size_t bytes) { return std::calloc(bytes, 1); }

void* grow_large_block(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  void* const grown = std::realloc(block, new_bytes);
  if (grown != nullptr)
    std::memset(static_cast<char*>(grown) + old_bytes, 0, new_bytes - old_bytes);
  return grown;
}

void free_large_block(void* block, std::size_t /*bytes*/) { std::free(block); }

}  // namespace checker
