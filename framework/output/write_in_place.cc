#include "framework/output/write_in_place.h"

#include <memory>

namespace checker {

std::optional<WriteFailure> write_in_place(const std::string& name, std::string_view bytes,
                                           std::span<const FileBeingRead> being_read) {
  using Step = WriteFailure::Step;
  if (names_a_file_being_read(name, being_read)) return WriteFailure{Step::Refused};
  // Opened without cutting, so that a name that leads to a file being read is refused with that
  // file untouched; the identity is the open file's, leaving no gap between the check and the
  // write.
  const Platform::OpenedForWriting opened =
      platform().open_for_writing(name, Platform::Creation::CreateOrOpen);
  if (opened.file == nullptr) return WriteFailure{Step::Create, opened.status.error};
  WritableFile& file = *opened.file;
  if (const std::optional<FileIdentity> identity = file.identity();
      identity && is_a_file_being_read(*identity, being_read)) {
    return WriteFailure{Step::Refused};
  }
  const bool regular = file.is_regular();
  if (regular) {
    if (const FileStatus cut = file.truncate(); !cut.ok())
      return WriteFailure{Step::Create, cut.error};
  }
  if (const FileStatus written = file.write(bytes); !written.ok()) {
    // A testing system must not parse a half-written verdict: leave the file empty.
    if (regular) (void)file.truncate();
    return WriteFailure{Step::Write, written.error};
  }
  if (const FileStatus closed = file.close(); !closed.ok()) {
    return WriteFailure{Step::Write, closed.error};
  }
  return std::nullopt;
}

}  // namespace checker
