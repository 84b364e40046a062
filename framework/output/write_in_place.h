// The report files' contract (the checker's result file, the validator's judge message): written
// in place, because a testing system may have made the file, in a folder the program may not
// write; and never left half-written, because a testing system would parse half a verdict.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/output/write_failure.h"
#include "framework/output/write_guard.h"

namespace checker {

// Makes `bytes` the whole of the file `name`: the file the name leads to is opened (created
// where there is none), written from its start and cut to the new bytes' length; a pipe or a
// device is written as it is. Nothing on success. On a failure to write or to cut, what could be
// cut is left empty. Refused, with every file left
// as it was, where `name` names or leads to one of `being_read`.
std::optional<WriteFailure> write_in_place(const std::string& name, std::string_view bytes,
                                           std::span<const FileBeingRead> being_read);

}  // namespace checker
