// A file the generator writes, whole or not at all (framework/output's WholeFileWriter), through
// one large buffer, remembering the first failure with the system's reason, so that a writer can
// stop at once rather than go on writing gigabytes into a full disk.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "framework/output/whole_file_writer.h"
#include "framework/output/write_guard.h"

namespace cellgen {

class OutputFile final {
 public:
  // Opens the file `name` for writing it anew, never one of `being_read`; a failure shows in ok()
  // and error().
  OutputFile(std::string name, std::span<const checker::FileBeingRead> being_read);

  // Adds bytes to the file; false once opening or any write has failed.
  bool write(std::string_view bytes);

  // Writes what is buffered and closes the file; false when that or anything before failed.
  bool close();

  // Gives the file up: nothing of this run's writing stays under its name, and a file the writer
  // could not open, or a device, is left as it is.
  void discard();

  bool ok() const { return writer_.ok(); }
  // Why the file could not be written: one line, naming the file; empty while all is well.
  std::string error() const;
  const std::string& name() const { return writer_.target(); }
  // The file's writer, to put it in place together with another (flushed and closed first).
  checker::WholeFileWriter& writer() { return writer_; }

 private:
  bool flush();

  checker::WholeFileWriter writer_;
  std::string buffer_;
};

}  // namespace cellgen
