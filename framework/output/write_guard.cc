#include "framework/output/write_guard.h"

#include <algorithm>

namespace checker {

FileBeingRead file_being_read(const std::string& name) {
  return {name, platform().identify_file(name), true};
}

bool names_a_file_being_read(const std::string& target, std::span<const FileBeingRead> files) {
  // Both forms: the normal one is case-blind where names are, the place follows links to where a
  // write would land, a dangling link's target included.
  const std::string normal = platform().normal_path(target);
  // Each found once, and only where a file needs it: resolving a name asks the system about every
  // folder on its way, a score of calls that a run of three pairs felt.
  std::optional<std::optional<FileIdentity>> target_identity;
  std::optional<std::string> place;
  return std::any_of(files.begin(), files.end(), [&](const FileBeingRead& file) {
    if (!file.guard_name || file.name.empty()) return false;
    if (platform().normal_path(file.name) == normal) return true;
    if (const std::optional<FileIdentity> there = platform().identify_file(file.name)) {
      // The name leads to a file, so the target leads to the same place exactly when it leads to
      // that file; a hard link to it counts too.
      if (!target_identity) target_identity = platform().identify_file(target);
      return *target_identity && may_be_one_file(*there, **target_identity);
    }
    if (!place) place = platform().place_key(target);
    return !place->empty() && platform().place_key(file.name) == *place;
  });
}

bool is_a_file_being_read(const FileIdentity& identity, std::span<const FileBeingRead> files) {
  return std::any_of(files.begin(), files.end(), [&](const FileBeingRead& file) {
    return file.identity && may_be_one_file(*file.identity, identity);
  });
}

WriteFailure failure_to_open(const std::string& name, FileStatus status,
                             std::span<const FileBeingRead> files) {
  const std::optional<FileIdentity> there = platform().identify_file(name);
  if (there && is_a_file_being_read(*there, files)) return {WriteFailure::Step::Refused, 0};
  return {WriteFailure::Step::Create, status.error};
}

}  // namespace checker
