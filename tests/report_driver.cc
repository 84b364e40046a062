// A test program over the framework alone: starts like the checker, reads a verdict code and a
// token count from the input file, reads that many integers from the output file, and reports
// the verdict with the comment held in the REPORT_COMMENT environment variable.
//
// A fault switch, as the fake platform's are, for what only two processes can show: with
// REPORT_STOP_BEFORE_CUT set, the driver stops itself (SIGSTOP) after writing a report file and
// before cutting it to length, the point where two writers of one file could interleave; a test
// lets it go on (SIGCONT) once it has run another writer.
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/input/check_stream.h"
#include "framework/platform/forwarding_platform.h"
#include "framework/platform/memory_shortage.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/protocols/common/run_start.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "framework/report/verdict.h"

namespace {

void report_as_told() {
  using namespace checker;
  const auto verdict = static_cast<Verdict>(input_stream.read_long());
  const std::int32_t count = input_stream.read_long();
  for (std::int32_t i = 0; i < count; ++i) (void)output_stream.read_long();
  const char* comment = std::getenv("REPORT_COMMENT");
  finish_check(verdict, Text(comment != nullptr ? comment : ""));
}

// A file written as the system's, that stops the process before it is cut.
class StoppingBeforeTheCut final : public checker::WritableFile {
 public:
  explicit StoppingBeforeTheCut(std::unique_ptr<checker::WritableFile> file)
      : file_(std::move(file)) {}
  std::optional<checker::FileIdentity> identity() const override { return file_->identity(); }
  bool is_regular() const override { return file_->is_regular(); }
  checker::FileStatus truncate(std::uint64_t length) override {
#ifdef SIGSTOP  // Windows has no stop; the tests that use the switch are Linux's
    (void)std::raise(SIGSTOP);
#endif
    return file_->truncate(length);
  }
  checker::FileStatus lock(int wait_milliseconds) override {
    return file_->lock(wait_milliseconds);
  }
  checker::FileStatus write(std::string_view bytes) override { return file_->write(bytes); }
  checker::FileStatus close() override { return file_->close(); }

 private:
  std::unique_ptr<checker::WritableFile> file_;
};

class StoppingPlatform final : public checker::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  OpenedForWriting open_for_writing(const std::string& name, Creation creation) override {
    OpenedForWriting opened = ForwardingPlatform::open_for_writing(name, creation);
    if (opened.file) opened.file = std::make_unique<StoppingBeforeTheCut>(std::move(opened.file));
    return opened;
  }
};

}  // namespace

// As checker::run does it, with the fault switch's platform over the system's where it is set.
int main(int argc, char** argv) {
  using namespace checker;
  set_memory_aside(result_file_protocol.shortage);
  install_os_platform(argc, argv);
  if (std::getenv("REPORT_STOP_BEFORE_CUT") != nullptr) {
    static StoppingPlatform stopping(platform());
    install_platform(&stopping);
  }
  run_check(result_file_protocol, report_as_told);
}
