#include "testing/fake_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "framework/input/new_run.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/report/report.h"
#include "framework/report/verdict.h"

namespace checker {
namespace {

// A file's identity is its resolved name's: one file, one identity.
FileIdentity identity_of(const std::string& resolved_name) {
  return {1, std::hash<std::string>{}(resolved_name)};
}

class FakeReader final : public ReadableFile {
 public:
  FakeReader(const FakeFile& file, FileIdentity identity, int& open_count)
      : file_(file), identity_(identity), open_count_(open_count) {
    ++open_count_;
  }
  ~FakeReader() override { --open_count_; }
  FakeReader(const FakeReader&) = delete;
  FakeReader& operator=(const FakeReader&) = delete;

  std::optional<FileIdentity> identity() const override { return identity_; }

  ReadResult read(std::span<unsigned char> block) override {
    // A reader that reads on after a failure or after the end is broken, whatever it would get.
    if (finished_) {
      std::fputs("FakeReader: read after a failure or after the end\n", stderr);
      std::abort();
    }
    const ReadResult result = next_block(block);
    finished_ = result.failed || result.count == 0;
    return result;
  }

 private:
  ReadResult next_block(std::span<unsigned char> block) {
    std::size_t count =
        std::min({block.size(), file_.bytes.size() - offset_, file_.bytes_per_read});
    if (file_.fail_read_at && *file_.fail_read_at < offset_ + std::max<std::size_t>(count, 1)) {
      if (*file_.fail_read_at <= offset_) return {0, true};
      count = *file_.fail_read_at - offset_;
    }
    std::copy_n(file_.bytes.begin() + static_cast<std::ptrdiff_t>(offset_), count, block.begin());
    offset_ += count;
    return {count, false};
  }

  FakeFile file_;
  FileIdentity identity_;
  std::size_t offset_ = 0;
  bool finished_ = false;
  int& open_count_;
};

void reset_check_state() {
  start_new_run();
  // The checker's own protocol, as its start-up installs it, unless the test chose another: a
  // test that reports without starting up reports that way.
  if (installed_delivery() == nullptr) install_delivery(deliver_report);
}

}  // namespace

FakePlatform::FakePlatform() : previous_(install_platform(this)) { reset_check_state(); }

FakePlatform::~FakePlatform() {
  reset_check_state();
  install_platform(previous_);
}

std::string FakePlatform::resolved(const std::string& name) const {
  const auto link = links.find(name);
  return link == links.end() ? name : link->second;
}

Platform::Opened FakePlatform::open_for_reading(const std::string& name) {
  if (const auto fault = open_faults.find(name); fault != open_faults.end()) {
    return {nullptr, fault->second};
  }
  const std::string file_name = resolved(name);
  const auto found = files.find(file_name);
  if (found == files.end()) return {nullptr, OpenFailure::NotReadable};
  return {std::make_unique<FakeReader>(found->second, identity_of(file_name), open_readers),
          OpenFailure::NotReadable};
}

Platform::Opened FakePlatform::open_standard_input() {
  if (standard_input_fault) return {nullptr, *standard_input_fault};
  if (!standard_input) return {nullptr, OpenFailure::NotReadable};
  return {
      std::make_unique<FakeReader>(*standard_input, identity_of("<standard input>"), open_readers),
      OpenFailure::NotReadable};
}

std::optional<FileIdentity> FakePlatform::identify_file(const std::string& name) {
  const std::string file_name = resolved(name);
  if (files.count(file_name) == 0 && written.count(file_name) == 0) return std::nullopt;
  return identity_of(file_name);
}

std::string FakePlatform::normal_path(const std::string& name) {
  return (std::filesystem::path("/fake") / name).lexically_normal().string();
}

bool FakePlatform::replace_file(const std::string& name, std::string_view bytes,
                                std::span<const FileIdentity> files_being_read) {
  const std::string file_name = resolved(name);
  if (std::find(files_being_read.begin(), files_being_read.end(), identity_of(file_name)) !=
      files_being_read.end()) {
    return false;  // refused, the file left as it is
  }
  if (write_fault == WriteFault::Create) return false;
  written[file_name] = write_fault == WriteFault::None ? std::string(bytes) : std::string();
  return write_fault == WriteFault::None;
}

}  // namespace checker
