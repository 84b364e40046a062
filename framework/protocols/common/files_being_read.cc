#include "framework/protocols/common/files_being_read.h"

#include <optional>

#include "framework/input/check_stream.h"

namespace checker {

std::vector<FileBeingRead> files_being_read(const StreamFileNames& names) {
  struct Stream {
    const CheckStream& stream;
    const std::string& name_before_opening;
    bool jury_file;
  };
  const Stream streams[] = {{input_stream, names.input, true},
                            {output_stream, names.output, false},
                            {answer_stream, names.answer, true}};
  std::vector<FileBeingRead> files;
  for (const Stream& each : streams) {
    const std::string& name =
        each.stream.path().empty() ? each.name_before_opening : each.stream.path();
    files.push_back({name, each.stream.identity(), each.jury_file});
    // The file the name leads to now, should it not be the one the stream opened.
    if (name.empty()) continue;
    if (const std::optional<FileIdentity> now = platform().identify_file(name)) {
      files.push_back({std::string(), now, false});
    }
  }
  return files;
}

std::vector<FileBeingRead> close_streams_for_report(const StreamFileNames& names) {
  std::vector<FileBeingRead> files = files_being_read(names);
  input_stream.close();
  output_stream.close();
  answer_stream.close();
  return files;
}

}  // namespace checker
