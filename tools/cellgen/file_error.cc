#include "tools/cellgen/file_error.h"

#include <cerrno>
#include <cstring>

namespace cellgen {

std::string open_fault(const std::string& name, checker::Platform::OpenFailure failure) {
  using Failure = checker::Platform::OpenFailure;
  using Kind = checker::Platform::FileKind;
  // No descriptors or memory left, or the device failing: no fault of the file.
  if (failure == Failure::Environment) return std::strerror(EIO);
  switch (checker::platform().file_kind(name)) {
    case Kind::Missing:
      return std::strerror(ENOENT);
    // Windows refuses to open a folder as access denied, Linux as what it is.
    case Kind::Directory:
      return std::strerror(EISDIR);
    case Kind::Regular:
    case Kind::Other:
      break;
  }
  return std::strerror(EACCES);
}

std::string read_fault() { return std::strerror(EIO); }

}  // namespace cellgen
