#include "tools/explain/explanation.h"

#include <gtest/gtest.h>

namespace explain {
namespace {}  // namespace
}  // namespace explain
