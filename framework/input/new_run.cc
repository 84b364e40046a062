#include "framework/input/new_run.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "framework/input/check_stream.h"

namespace checker {
namespace {

// A few records per room, registered before main: a fixed table, so that registering allocates
// nothing and needs no order among the sources' static objects.
constexpr std::size_t kMostResets = 16;

struct Resets {
  std::array<void (*)(), kMostResets> functions{};
  std::size_t count = 0;
};

Resets& resets() {
  static Resets registered;
  return registered;
}

}  // namespace

RunStateReset::RunStateReset(void (*reset)()) {
  Resets& table = resets();
  if (table.count == table.functions.size()) {
    std::fputs("RunStateReset: more records than the table holds\n", stderr);
    std::abort();
  }
  table.functions[table.count++] = reset;
}

void start_new_run() {
  input_stream.close();
  output_stream.close();
  answer_stream.close();
  failed_stream = nullptr;
  const Resets& table = resets();
  for (std::size_t i = 0; i < table.count; ++i) table.functions[i]();
}

}  // namespace checker
