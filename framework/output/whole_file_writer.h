// A file that a program makes from nothing (the generator's files), written whole or not at all:
// a writer that fails part way leaves no half-written file behind.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/output/write_failure.h"
#include "framework/output/write_guard.h"
#include "framework/platform/platform.h"

namespace checker {

class WholeFileWriter final {
 public:
  // Opens `target` for writing it anew; a failure shows in failure(). Refused where `target`
  // names or leads to one of `being_read`.
  WholeFileWriter(std::string target, std::span<const FileBeingRead> being_read);
  // Closes the file when finish() was not called; the errors of that are ignored.
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Adds `bytes`; false once opening or any write has failed, and nothing is written then.
  bool write(std::string_view bytes);

  // Ends the writing: the file is closed. False when that or anything before failed.
  bool finish();

  // Puts the finished file in place under its name; false when anything failed.
  bool commit();

  // Gives up the file: it is closed and, where this writer made or cut it as a regular file,
  // removed. A file it could not open, or a device, is never its to remove.
  void discard();

  bool ok() const { return !failure_; }
  const std::optional<WriteFailure>& failure() const { return failure_; }
  const std::string& target() const { return target_; }

 private:
  void fail(WriteFailure::Step step, int error);

  std::string target_;
  std::unique_ptr<WritableFile> file_;
  bool regular_ = false;
  bool made_ = false;  // the writer opened the target, which is its to remove
  std::optional<WriteFailure> failure_;
};

// Writes `bytes` as a whole file `target` by a WholeFileWriter: nothing on success; on failure,
// what failed, with no half-written file left behind.
std::optional<WriteFailure> write_whole_file(const std::string& target, std::string_view bytes,
                                             std::span<const FileBeingRead> being_read);

}  // namespace checker
