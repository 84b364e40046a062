// The files a run reads, as a report that writes a file sees them: a report file must never
// replace one of them, whatever its name's spelling.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "framework/platform/platform.h"

namespace checker {

// The identities of the three streams' open files and of every existing file in `names` (a
// report can come before the last of them is opened), for Platform::replace_file to refuse.
std::vector<FileIdentity> identities_being_read(std::span<const std::string> names);

// True when `target`, normalised, is one of `names`: how a file that does not exist yet, and
// would be created by the write, is told apart from the others.
bool same_path_as_any(const std::string& target, std::span<const std::string> names);

}  // namespace checker
