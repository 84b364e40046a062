// Systems without a way to ask for large pages here: plain allocations as they are.
#include "framework/platform/large_pages.h"

namespace checker {

void advise_large_pages(void* /*data*/, std::size_t /*bytes*/) {}

}  // namespace checker
