#include "testing/fake_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "framework/check_stream.h"
#include "framework/verdict.h"

namespace checker {
namespace {

class FakeReader final : public ReadableFile {
 public:
  FakeReader(const FakeFile& file, int& open_count) : file_(file), open_count_(open_count) {
    ++open_count_;
  }
  ~FakeReader() override { --open_count_; }
  FakeReader(const FakeReader&) = delete;
  FakeReader& operator=(const FakeReader&) = delete;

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
  std::size_t offset_ = 0;
  bool finished_ = false;
  int& open_count_;
};

void reset_check_state() {
  input_stream.close();
  output_stream.close();
  answer_stream.close();
  result_file_name.clear();
}

}  // namespace

FakePlatform::FakePlatform() : previous_(install_platform(this)) { reset_check_state(); }

FakePlatform::~FakePlatform() {
  reset_check_state();
  install_platform(previous_);
}

std::unique_ptr<ReadableFile> FakePlatform::open_for_reading(const std::string& name) {
  const auto found = files.find(name);
  if (found == files.end()) return nullptr;
  return std::make_unique<FakeReader>(found->second, open_readers);
}

bool FakePlatform::replace_file(const std::string& name, std::string_view bytes) {
  if (write_fault == WriteFault::Create) return false;
  written[name] = write_fault == WriteFault::None ? std::string(bytes) : std::string();
  return write_fault == WriteFault::None;
}

}  // namespace checker
