// cellcheck_pinned_key INPUT OUTPUT ANSWER [RESULT]: the checker exactly as cellcheck, but with the
// equal-distance group's hash keys all drawn as bench::kPinnedKey. It shows what pairs searched
// against a known key cost, against the real checker whose key is drawn anew in every run.
#include <cstdint>

#include "bench/pinned_key.h"
#include "cellcheck/cell_check.h"
#include "framework/platform/forwarding_platform.h"
#include "framework/platform/memory_shortage.h"
#include "framework/platform/no_destructor.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_protocol.h"

namespace {

// The operating system's platform with the key pinned.
class PinnedKeyPlatform final : public checker::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  std::uint64_t random_key() override { return bench::kPinnedKey; }
};

}  // namespace

int main(int argc, char** argv) {
  checker::set_memory_aside(checker::result_file_protocol.shortage);
  checker::install_os_platform(argc, argv);
  // Never destroyed, like the platform it wraps: the exit runs through it while the process ends.
  static checker::NoDestructor<PinnedKeyPlatform> pinned(checker::platform());
  checker::install_platform(&pinned.get());
  checker::run_check(checker::result_file_protocol, cellcheck::run_cell_check);
}
