// A command line as getopt_long reads it, made from the platform's arguments: the program's name,
// then the arguments (copies, which getopt_long may reorder), then the null pointer that ends them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tool_options {

class GetoptWords final {
 public:
  // `arguments` as the platform gives them, after the program's name.
  GetoptWords(std::string_view program, std::span<const std::string> arguments);
  GetoptWords(const GetoptWords&) = delete;
  GetoptWords& operator=(const GetoptWords&) = delete;

  // getopt_long's argc and argv, the program's name counted; valid while this lives.
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;  // one into each of words_, then nullptr
};

}  // namespace tool_options
