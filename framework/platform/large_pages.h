// Memory for a large table probed at random: backed with 2 MiB pages where the system can, so
// that the probes need one translation entry per 2 MiB rather than per 4 KiB, and grown in place
// where the system can, so that old and new tables are never held together. Where the system has
// no such pages, or declines, the memory is ordinary memory.
#pragma once

#include <cstddef>

namespace checker {

// Tables smaller than this gain nothing from large pages.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// A block of `bytes` (more than 0), all zero; nullptr when there is no memory.
void* allocate_large_block(std::size_t bytes);

// `block` (of `old_bytes`, from allocate_large_block) made `new_bytes` long, more than
// `old_bytes`: its bytes kept and the new ones zero, perhaps at another address; nullptr when
// there is no memory, `block` then unchanged. Where the system maps the pages anew, the zeros
// cost no pass over them.
void* grow_large_block(void* block, std::size_t old_bytes, std::size_t new_bytes);

// Gives back `block` of `bytes`; nothing for nullptr.
void free_large_block(void* block, std::size_t bytes);

}  // namespace checker
