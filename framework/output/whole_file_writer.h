// A file that a program makes from nothing (the generator's files, the explain tool's picture),
// written whole or not at all. A regular file is written under a temporary name beside the place
// its name leads to (links followed) and renamed there once complete, so that a failure part way
// (a full disc, a file size limit) leaves the file that was there whole, and a reader never meets
// half of the new one. A pipe or a device is written in place, as it is, and so is a name that is
// another name of a descriptor the program was given (/dev/stdout, /dev/fd/N, a link to one):
// through that descriptor, never renamed over, cut or removed. A request to end the program
// (an interrupt, a termination) removes the temporary files before the program ends.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/output/write_failure.h"
#include "framework/output/write_guard.h"
#include "framework/platform/platform.h"

namespace checker {

// Removes every temporary file of a writer still alive, allocating nothing: for a program that
// ends at once when memory runs out, so that no partial file stays behind it.
void remove_unfinished_files();

class WholeFileWriter final {
 public:
  // Opens the file that will become `target`; a failure shows in failure(). Refused where
  // `target` names or leads to one of `being_read`. A folder is refused as EISDIR.
  WholeFileWriter(std::string target, std::span<const FileBeingRead> being_read);
  // Gives the file up unless it was committed: nothing of it stays beside the target.
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Adds `bytes`; false once opening or any write has failed, and nothing is written then.
  bool write(std::string_view bytes);

  // Ends the writing: the file is closed, complete but not yet under the target's name. False
  // when that or anything before failed.
  bool finish();

  // Puts the finished file in place under the target's name, replacing the file there in one
  // step; false when that or anything before failed (the file there is then as it was).
  bool commit();

  // Before commit(): keeps the file there (if any) under a second name beside it, so that
  // restore() can put it back. False where the file system gives no second names; the file there
  // is then not kept.
  bool keep_backup();
  // After keep_backup() and commit(): puts back what was there before, the kept file or no file
  // at all; the writer is then as if never committed. False where that cannot be done (nothing
  // was kept, or the rename fails): the new file then stays, and the kept one under backup().
  bool restore();
  // Removes the kept file, once it is no longer needed.
  void drop_backup();

  // Gives the file up: before commit() nothing of it stays and the file there is as it was;
  // after it, the new file is removed too (so that it does not stand beside files it was made
  // to go with). A pipe or a device is left as it is.
  void discard();

  bool ok() const { return !failure_; }
  const std::optional<WriteFailure>& failure() const { return failure_; }
  const std::string& target() const { return target_; }
  // Where the file goes (links followed); empty when it is written in place.
  const std::string& place() const { return temporary_.empty() ? temporary_ : place_; }
  bool committed() const { return committed_; }
  // The second name of the file that was there, while it is kept; empty otherwise.
  const std::string& backup() const { return backup_; }

 private:
  friend void remove_unfinished_files();

  void fail(WriteFailure::Step step, int error);
  // Opens the target itself (a pipe or a device), or a new file beside the place it leads to.
  void open_in_place(std::span<const FileBeingRead> being_read);
  void open_beside();
  // Takes a file opened in place (or the failure to open it), refused where it is a file being
  // read.
  void take_in_place(Platform::OpenedForWriting opened, std::span<const FileBeingRead> being_read);

  std::string target_;
  std::string place_;          // where the target's links lead
  std::string temporary_;      // the new file's name until commit(); empty when written in place
  std::string backup_;         // the old file's second name while it is kept
  bool replaced_old_ = false;  // whether keep_backup() found a file there to replace
  std::unique_ptr<WritableFile> file_;
  bool committed_ = false;
  std::optional<WriteFailure> failure_;
};

// Writes `bytes` as a whole file `target` by a WholeFileWriter: nothing on success; on failure,
// what failed, with the file there left as it was.
std::optional<WriteFailure> write_whole_file(const std::string& target, std::string_view bytes,
                                             std::span<const FileBeingRead> being_read);

}  // namespace checker
