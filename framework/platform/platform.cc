/*
 * Holds one process-wide platform pointer that install_platform swaps and the other functions
 * dereference, so installation must come first.
 */
#include "framework/platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace checker {
namespace {

// Not owned: replacing it deletes nothing, so an installed platform must outlive its use.
Platform* installed = nullptr;

}  // namespace

Platform& platform() {
  if (installed == nullptr) {
    // Written straight to stderr, since no platform exists to carry the message.
    std::fputs("checker: no platform installed\n", stderr);
    std::abort();
  }
  return *installed;
}

Platform* install_platform(Platform* replacement) {
  Platform* previous = installed;
  installed = replacement;
  return previous;
}

void end_process(int code) {
  platform().exit_process(code);
  std::abort();
}

}  // namespace checker
