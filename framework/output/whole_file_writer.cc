#include "framework/output/whole_file_writer.h"

#include <utility>

namespace checker {

WholeFileWriter::WholeFileWriter(std::string target, std::span<const FileBeingRead> being_read)
    : target_(std::move(target)) {
  if (names_a_file_being_read(target_, being_read)) {
    fail(WriteFailure::Step::Refused, 0);
    return;
  }
  Platform::OpenedForWriting opened =
      platform().open_for_writing(target_, Platform::Creation::CreateOrOpen);
  if (opened.file == nullptr) {
    fail(WriteFailure::Step::Create, opened.status.error);
    return;
  }
  if (const std::optional<FileIdentity> identity = opened.file->identity();
      identity && is_a_file_being_read(*identity, being_read)) {
    fail(WriteFailure::Step::Refused, 0);
    return;
  }
  file_ = std::move(opened.file);
  regular_ = file_->is_regular();
  made_ = true;
  if (regular_) {
    if (const FileStatus cut = file_->truncate(); !cut.ok())
      fail(WriteFailure::Step::Create, cut.error);
  }
}

WholeFileWriter::~WholeFileWriter() = default;

void WholeFileWriter::fail(WriteFailure::Step step, int error) {
  if (!failure_) failure_ = WriteFailure{step, error};
}

bool WholeFileWriter::write(std::string_view bytes) {
  if (!ok() || file_ == nullptr) return false;
  if (const FileStatus written = file_->write(bytes); !written.ok()) {
    fail(WriteFailure::Step::Write, written.error);
  }
  return ok();
}

bool WholeFileWriter::finish() {
  if (file_ == nullptr) return false;
  const FileStatus closed = file_->close();
  file_.reset();
  if (!closed.ok()) fail(WriteFailure::Step::Write, closed.error);
  return ok();
}

bool WholeFileWriter::commit() { return ok() && file_ == nullptr && made_; }

void WholeFileWriter::discard() {
  file_.reset();
  if (made_ && regular_) (void)platform().remove_file(target_);
  made_ = false;
}

std::optional<WriteFailure> write_whole_file(const std::string& target, std::string_view bytes,
                                             std::span<const FileBeingRead> being_read) {
  WholeFileWriter writer(target, being_read);
  if (writer.write(bytes) && writer.finish() && writer.commit()) return std::nullopt;
  writer.discard();
  return writer.failure();
}

}  // namespace checker
