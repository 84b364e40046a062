// cellcheck_pinned_key INPUT OUTPUT ANSWER [RESULT]: the checker exactly as cellcheck, but with the
// equal-distance group's hash key pinned to bench::kPinnedKey. It shows what pairs searched
// against a known key cost, against the real checker whose key is drawn anew in every run.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "bench/pinned_key.h"
#include "cellcheck/cell_check.h"
#include "framework/no_destructor.h"
#include "framework/os_platform.h"
#include "framework/platform.h"
#include "framework/start_check.h"

namespace {

using checker::FileIdentity;
using checker::Platform;

// Forwards every call to the operating system's platform but the key.
class PinnedKeyPlatform final : public Platform {
 public:
  explicit PinnedKeyPlatform(Platform& os) : os_(os) {}

  std::span<const std::string> arguments() const override { return os_.arguments(); }
  Opened open_for_reading(const std::string& name) override { return os_.open_for_reading(name); }
  std::string normal_path(const std::string& name) override { return os_.normal_path(name); }
  std::uint64_t random_key() override { return bench::kPinnedKey; }
  bool replace_file(const std::string& name, std::string_view bytes,
                    std::span<const FileIdentity> files_being_read) override {
    return os_.replace_file(name, bytes, files_being_read);
  }
  void prepare_console() override { os_.prepare_console(); }
  void set_console_colour(int palette_colour) override { os_.set_console_colour(palette_colour); }
  void write_console(std::string_view cp866_text) override { os_.write_console(cp866_text); }
  void write_console_line_end() override { os_.write_console_line_end(); }
  void sound_tone(int hertz, int milliseconds) override { os_.sound_tone(hertz, milliseconds); }
  [[noreturn]] void exit_process(int code) override {
    os_.exit_process(code);
    std::abort();  // the compiler does not take a virtual call as not returning
  }

 private:
  Platform& os_;
};

}  // namespace

int main(int argc, char** argv) {
  checker::install_os_platform(argc, argv);
  // Never destroyed, like the platform it wraps: the exit runs through it while the process ends.
  static checker::NoDestructor<PinnedKeyPlatform> pinned(checker::platform());
  checker::install_platform(&pinned.get());
  checker::platform().prepare_console();
  checker::start_check();
  cellcheck::run_cell_check();
}
