#include "tools/explain/kept_bytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace explain {
namespace {

// A file read through another, its bytes kept as they pass.
class KeepingFile final : public checker::ReadableFile {
 public:
  KeepingFile(std::unique_ptr<checker::ReadableFile> file, std::shared_ptr<KeptBytes> kept)
      : file_(std::move(file)), kept_(std::move(kept)) {}

  std::optional<checker::FileIdentity> identity() const override { return file_->identity(); }

  checker::ReadResult read(std::span<unsigned char> block) override {
    const checker::ReadResult result = file_->read(block);
    if (!result.failed) {
      if (result.count == 0) kept_->mark_end();
      kept_->keep(block.first(result.count));
    }
    return result;
  }

 private:
  std::unique_ptr<checker::ReadableFile> file_;
  std::shared_ptr<KeptBytes> kept_;
};

}  // namespace

void KeptBytes::keep(std::span<const unsigned char> block) {
  delivered_ += block.size();
  if (size_ < delivered_ - block.size()) return;  // an earlier block was cut: the rest is unkept
  const std::size_t room = most_ - size_;
  const std::size_t wanted = std::min(block.size(), room);
  if (wanted == 0) return;
  if (size_ + wanted > capacity_) {
    const std::size_t grown = std::min(most_, std::max(size_ + wanted, 2 * capacity_ + 4096));
    void* const moved = std::realloc(data_.get(), grown);
    if (moved == nullptr) return;  // unkept from here on, as at the bound
    (void)data_.release();
    data_.reset(static_cast<unsigned char*>(moved));
    capacity_ = grown;
  }
  std::memcpy(data_.get() + size_, block.data(), wanted);
  size_ += wanted;
}

checker::Platform::Opened KeepingPlatform::open_for_reading(const std::string& name) {
  Opened opened = ForwardingPlatform::open_for_reading(name);
  // A file that did not open still takes its turn: the next one is the next role's.
  const std::size_t turn = opened_++;
  if (opened.file == nullptr || turn >= std::size(files_)) return opened;
  files_[turn] = std::make_shared<KeptBytes>(turn == 1 ? most_output_ : most_jury_);
  opened.file = std::make_unique<KeepingFile>(std::move(opened.file), files_[turn]);
  return opened;
}

const KeptBytes& KeepingPlatform::kept(std::size_t turn) const {
  static const KeptBytes none(0);
  return turn < std::size(files_) && files_[turn] != nullptr ? *files_[turn] : none;
}

}  // namespace explain
