// cells-input-validator < INPUT: the problem package's input validator. Exits 42 when the
// input is a test's input by the package's rules (problem/input_validator/input_rules.h), 43 with
// the reason on standard error when it is not, as the problem-package format asks.
#include <cstdio>
#include <optional>
#include <string>

#include "problem/input_validator/input_rules.h"

int main() {
  std::string input;
  char block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, stdin)) > 0) input.append(block, got);
  if (std::ferror(stdin)) {
    std::fputs("input validator: standard input cannot be read\n", stderr);
    return 1;
  }
  if (const std::optional<std::string> fault = package_input::input_fault(input)) {
    std::fprintf(stderr, "input validator: %s\n", fault->c_str());
    return 43;
  }
  return 42;
}
