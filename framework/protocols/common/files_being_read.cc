#include "framework/protocols/common/files_being_read.h"

#include <optional>

#include "framework/input/check_stream.h"

namespace checker {

std::vector<FileIdentity> identities_being_read(std::span<const std::string> names) {
  std::vector<FileIdentity> identities;
  for (const CheckStream* stream : {&input_stream, &output_stream, &answer_stream}) {
    if (const std::optional<FileIdentity> identity = stream->identity()) {
      identities.push_back(*identity);
    }
  }
  for (const std::string& name : names) {
    if (const std::optional<FileIdentity> identity = platform().identify_file(name)) {
      identities.push_back(*identity);
    }
  }
  return identities;
}

bool same_path_as_any(const std::string& target, std::span<const std::string> names) {
  const std::string normal = platform().normal_path(target);
  for (const std::string& name : names) {
    if (platform().normal_path(name) == normal) return true;
  }
  return false;
}

}  // namespace checker
