// The files a run's three streams read, as a report that writes a file must leave them: the
// writers' guard (framework/output) fed from the streams' own names, identities and roles.
#pragma once

#include <string>
#include <vector>

#include "framework/output/write_guard.h"

namespace checker {

// The names a protocol's command line gives the three streams, in the streams' order; empty for
// a stream that reads no named file (the validator's standard input).
struct StreamFileNames {
  std::string input;
  std::string output;
  std::string answer;
};

// The files a run reads: each stream's open file by its identity, and what each stream's name
// leads to now. The input and answer files are guarded by name too, so that one that does not
// exist is not created by the report; a missing output file has been reported as such. A stream
// is known by its own name once start-up has opened it, and by `names` before that: a report can
// come before the last of them is opened.
std::vector<FileBeingRead> files_being_read(const StreamFileNames& names);

// files_being_read(names), then the three streams closed: once a report is decided nothing reads
// them, and a run that gave its last descriptor to a stream has one again for its report.
std::vector<FileBeingRead> close_streams_for_report(const StreamFileNames& names);

}  // namespace checker
