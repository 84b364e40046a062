#include "framework/output/write_guard.h"

#include <algorithm>

namespace checker {

FileBeingRead file_being_read(const std::string& name) {
  return {name, platform().identify_file(name), true};
}

bool names_a_file_being_read(const std::string& target, std::span<const FileBeingRead> files) {
  // Both forms: the normal one is case-blind where names are, the resolved one follows links to
  // where a write would land, a dangling link's target included.
  const std::string normal = platform().normal_path(target);
  const std::string resolved = platform().resolved_path(target);
  return std::any_of(files.begin(), files.end(), [&](const FileBeingRead& file) {
    return file.guard_name && !file.name.empty() &&
           (platform().normal_path(file.name) == normal ||
            platform().resolved_path(file.name) == resolved);
  });
}

bool is_a_file_being_read(const FileIdentity& identity, std::span<const FileBeingRead> files) {
  return std::any_of(files.begin(), files.end(), [&](const FileBeingRead& file) {
    return file.identity && may_be_one_file(*file.identity, identity);
  });
}

}  // namespace checker
