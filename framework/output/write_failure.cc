#include "framework/output/write_failure.h"

#include <cstring>

namespace checker {

std::string reason_of(const WriteFailure& failure) {
  if (failure.step == WriteFailure::Step::Refused) return "it is a file being read";
  return std::strerror(failure.error);
}

}  // namespace checker
