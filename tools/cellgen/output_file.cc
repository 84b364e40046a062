#include "tools/cellgen/output_file.h"

#include <utility>

namespace cellgen {
namespace {

// Large writes: the output of a benchmark case runs to hundreds of megabytes.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;

}  // namespace

OutputFile::OutputFile(std::string name, std::span<const checker::FileBeingRead> being_read)
    : writer_(std::move(name), being_read) {
  if (ok()) buffer_.reserve(kBufferSize);
}

std::string OutputFile::error() const {
  const std::optional<checker::WriteFailure>& failure = writer_.failure();
  if (!failure) return {};
  const char* doing = failure->step == checker::WriteFailure::Step::Write ? "write" : "create";
  return std::string("cannot ") + doing + " " + name() + ": " + checker::reason_of(*failure);
}

bool OutputFile::flush() {
  if (!buffer_.empty()) (void)writer_.write(buffer_);
  buffer_.clear();
  return ok();
}

bool OutputFile::write(std::string_view bytes) {
  if (!ok()) return false;
  buffer_.append(bytes);
  return buffer_.size() < kBufferSize || flush();
}

bool OutputFile::close() {
  if (ok()) flush();
  return writer_.finish();
}

void OutputFile::discard() {
  buffer_.clear();
  writer_.discard();
}

}  // namespace cellgen
