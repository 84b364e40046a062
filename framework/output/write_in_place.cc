#include "framework/output/write_in_place.h"

#include <memory>

namespace checker {
namespace {

// Far longer than a report takes to write, far shorter than a testing system waits for a run.
constexpr int kMostLockWaitMilliseconds = 1000;

}  // namespace

std::optional<WriteFailure> write_in_place(const std::string& name, std::string_view bytes,
                                           std::span<const FileBeingRead> being_read) {
  using Step = WriteFailure::Step;
  if (names_a_file_being_read(name, being_read)) return WriteFailure{Step::Refused};
  // Opened without cutting, so that a name that leads to a file being read is refused with that
  // file untouched; the identity is the open file's, leaving no gap between the check and the
  // write.
  // Another name of a descriptor the program was given (/dev/stdout onto a log) is that
  // descriptor as it is: written at its own position and never cut, whatever file is behind it.
  Platform::OpenedForWriting opened = platform().open_inherited_descriptor(name);
  const bool inherited = opened.file != nullptr || !opened.status.ok();
  if (!inherited) opened = platform().open_for_writing(name, Platform::Creation::CreateOrOpen);
  if (opened.file == nullptr) {
    // A name of the run's own descriptors may be one open for reading only; a file the open itself
    // refused is left to that refusal.
    if (inherited) return failure_to_open(name, opened.status, being_read);
    return WriteFailure{Step::Create, opened.status.error};
  }
  WritableFile& file = *opened.file;
  if (const std::optional<FileIdentity> identity = file.identity();
      identity && is_a_file_being_read(*identity, being_read)) {
    return WriteFailure{Step::Refused};
  }
  // Written over the older bytes from the start and then cut to its own length, never cut to
  // nothing first: ext4 takes a file cut to nothing and rewritten for a file being replaced, and
  // flushes it to the disc when it is closed, which cost a three-pair run a quarter of a
  // millisecond, as much as all the rest of its work. Should the run stop between the write and
  // the cut, the file begins with the new verdict whole.
  const bool regular = file.is_regular() && !inherited;
  // Two runs given one report file at once each write and cut it holding its lock, so that once
  // both have ended it holds one whole report, the later one's. A lock the file system does not
  // have (NFS without its lock service: ENOLCK), or one that another run holds for longer than
  // any report takes to write, does not stop this run's report: it is written without.
  if (regular) (void)file.lock(kMostLockWaitMilliseconds);
  if (const FileStatus written = file.write(bytes); !written.ok()) {
    // A testing system must not parse a half-written verdict: leave the file empty.
    if (regular) (void)file.truncate(0);
    return WriteFailure{Step::Write, written.error};
  }
  if (regular) {
    if (const FileStatus cut = file.truncate(bytes.size()); !cut.ok()) {
      (void)file.truncate(0);
      return WriteFailure{Step::Write, cut.error};
    }
  }
  if (const FileStatus closed = file.close(); !closed.ok()) {
    return WriteFailure{Step::Write, closed.error};
  }
  return std::nullopt;
}

}  // namespace checker
