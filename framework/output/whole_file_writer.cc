#include "framework/output/whole_file_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace checker {
namespace {

// New names to try when one is taken (by another run writing beside the same target).
constexpr int kNamesTried = 8;

// A name no other file has: random, and numbered within this run; `ending` tells what it holds.
std::string temporary_name(const char* ending = "part") {
  static std::uint64_t made = 0;
  char name[64];
  std::snprintf(name, sizeof name, ".cellcheck-%016llx-%llu.%s",
                static_cast<unsigned long long>(platform().random_key()),  // NOLINT: printf's type
                static_cast<unsigned long long>(++made), ending);          // NOLINT
  return name;
}

// The writers alive, for remove_unfinished_files: a program writes a few files at a time, and a
// list that never allocates can be walked while memory has run out.
constexpr std::size_t kMostAlive = 8;
std::array<const WholeFileWriter*, kMostAlive> alive{};

}  // namespace

void remove_unfinished_files() {
  for (const WholeFileWriter* writer : alive) {
    if (writer != nullptr && !writer->committed_ && !writer->temporary_.empty()) {
      (void)platform().remove_file(writer->temporary_);
    }
  }
}

WholeFileWriter::WholeFileWriter(std::string target, std::span<const FileBeingRead> being_read)
    : target_(std::move(target)) {
  if (const auto free_slot = std::find(alive.begin(), alive.end(), nullptr);
      free_slot != alive.end()) {
    *free_slot = this;
  }
  if (names_a_file_being_read(target_, being_read)) {
    fail(WriteFailure::Step::Refused, 0);
    return;
  }
  // Another name of a descriptor the program was given is that descriptor, whatever file is
  // behind it (a log that standard output appends to): written through it as it is.
  if (Platform::OpenedForWriting inherited = platform().open_inherited_descriptor(target_);
      inherited.file != nullptr || !inherited.status.ok()) {
    take_in_place(std::move(inherited), being_read);
    return;
  }
  place_ = platform().resolved_path(target_);
  // A chain of links longer than the system follows: no place to write, rather than a rename
  // over the first link.
  if (place_.empty()) {
    fail(WriteFailure::Step::Create, ELOOP);
    return;
  }
  switch (platform().file_kind(place_)) {
    case Platform::FileKind::Directory:
      fail(WriteFailure::Step::Create, EISDIR);
      return;
    case Platform::FileKind::Other:
      open_in_place(being_read);
      return;
    case Platform::FileKind::Regular:
      // Renaming over another name of a file being read would not change that file, but the name
      // is the run's to leave alone all the same.
      if (const std::optional<FileIdentity> there = platform().identify_file(place_);
          there && is_a_file_being_read(*there, being_read)) {
        fail(WriteFailure::Step::Refused, 0);
        return;
      }
      break;
    case Platform::FileKind::Missing:
      break;
  }
  open_beside();
}

void WholeFileWriter::open_in_place(std::span<const FileBeingRead> being_read) {
  take_in_place(platform().open_for_writing(target_, Platform::Creation::OpenExisting), being_read);
}

void WholeFileWriter::take_in_place(Platform::OpenedForWriting opened,
                                    std::span<const FileBeingRead> being_read) {
  if (opened.file == nullptr) {
    const WriteFailure failure = failure_to_open(target_, opened.status, being_read);
    fail(failure.step, failure.error);
    return;
  }
  if (const std::optional<FileIdentity> identity = opened.file->identity();
      identity && is_a_file_being_read(*identity, being_read)) {
    fail(WriteFailure::Step::Refused, 0);
    return;
  }
  file_ = std::move(opened.file);
}

void WholeFileWriter::open_beside() {
  // Before the first temporary file, so that a request to end never finds one it does not know.
  platform().on_end_request(remove_unfinished_files);
  for (int tried = 0; tried < kNamesTried; ++tried) {
    const std::string name = platform().path_beside(place_, temporary_name());
    // A request to end between the file's making and its name's noting would leave it behind.
    platform().hold_end_requests();
    Platform::OpenedForWriting opened =
        platform().open_for_writing(name, Platform::Creation::CreateNew);
    if (opened.file != nullptr) temporary_ = name;
    platform().release_end_requests();
    if (opened.file != nullptr) {
      file_ = std::move(opened.file);
      platform().test_stop_point("temporary-made");
      return;
    }
    if (opened.status.error != EEXIST) {
      fail(WriteFailure::Step::Create, opened.status.error);
      return;
    }
  }
  fail(WriteFailure::Step::Create, EEXIST);
}

WholeFileWriter::~WholeFileWriter() {
  if (!committed_) discard();
  std::replace(alive.begin(), alive.end(), static_cast<const WholeFileWriter*>(this),
               static_cast<const WholeFileWriter*>(nullptr));
}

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

bool WholeFileWriter::keep_backup() {
  if (temporary_.empty() || committed_ || !backup_.empty()) return true;
  replaced_old_ = platform().file_kind(place_) == Platform::FileKind::Regular;
  if (!replaced_old_) return true;  // nothing to keep
  for (int tried = 0; tried < kNamesTried; ++tried) {
    const std::string name = platform().path_beside(place_, temporary_name("old"));
    const FileStatus linked = platform().link_file(place_, name);
    if (linked.ok()) {
      backup_ = name;
      return true;
    }
    if (linked.error != EEXIST) break;
  }
  return false;
}

bool WholeFileWriter::restore() {
  if (!committed_ || temporary_.empty()) return !committed_;
  if (replaced_old_ && backup_.empty()) return false;
  const FileStatus put_back =
      replaced_old_ ? platform().rename_file(backup_, place_) : platform().remove_file(place_);
  if (!put_back.ok()) return false;
  backup_.clear();
  temporary_.clear();
  committed_ = false;
  return true;
}

void WholeFileWriter::drop_backup() {
  if (backup_.empty()) return;
  (void)platform().remove_file(backup_);
  backup_.clear();
}

bool WholeFileWriter::commit() {
  if (!ok() || file_ != nullptr || committed_) return false;
  if (!temporary_.empty()) {
    if (const FileStatus renamed = platform().rename_file(temporary_, place_); !renamed.ok()) {
      fail(WriteFailure::Step::Write, renamed.error);
      return false;
    }
  }
  committed_ = true;
  return true;
}

void WholeFileWriter::discard() {
  file_.reset();
  if (temporary_.empty()) return;  // in place, or never opened: nothing of the writer's own
  (void)platform().remove_file(committed_ ? place_ : temporary_);
  temporary_.clear();
}

std::optional<WriteFailure> write_whole_file(const std::string& target, std::string_view bytes,
                                             std::span<const FileBeingRead> being_read) {
  WholeFileWriter writer(target, being_read);
  if (writer.write(bytes) && writer.finish() && writer.commit()) return std::nullopt;
  writer.discard();
  return writer.failure();
}

}  // namespace checker
