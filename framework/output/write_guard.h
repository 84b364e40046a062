// The rule every writer keeps, in every program: a file it writes never replaces a file the run
// reads, whatever name leads there, and never creates one that the run would read by its name.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "framework/output/write_failure.h"
#include "framework/platform/platform.h"

namespace checker {

// One file a run reads, as a writer must leave it.
struct FileBeingRead {
  // The name the run knows it by; empty for a file known by its identity alone (standard input).
  std::string name;
  // The file it is (open, or found by its name), when there is one.
  std::optional<FileIdentity> identity;
  // Whether no write may go to `name` even while there is no file there: a jury's file that does
  // not exist must not be created by a report.
  bool guard_name = true;
};

// The file `name`, guarded by its name, with the identity of what the name leads to now.
FileBeingRead file_being_read(const std::string& name);

// True when `target` names one of `files` that is guarded by name: the same name in normal form,
// the same file (by identity) where the name leads to one, or else the same place once links are
// followed (Platform::place_key), also where the last link leads nowhere yet (a dangling link's
// target counts: a write through it would create the file).
bool names_a_file_being_read(const std::string& target, std::span<const FileBeingRead> files);

// True when `identity` may be the file of one of `files`.
bool is_a_file_being_read(const FileIdentity& identity, std::span<const FileBeingRead> files);

// Why `name` did not open for writing (`status`): a refusal where the name leads to one of
// `files` (a descriptor open for reading only, standard input's among them, cannot be written,
// and where it is a file the run reads, that is what it is refused as); the open's own error else.
WriteFailure failure_to_open(const std::string& name, FileStatus status,
                             std::span<const FileBeingRead> files);

}  // namespace checker
