/*
 * Copies the program's name and arguments into owned strings, then takes pointers to them only
 * once no later insertion could move them.
 */
#include "tools/options/getopt_words.h"

namespace tool_options {

GetoptWords::GetoptWords(std::string_view program, std::span<const std::string> arguments) {
  words_.reserve(arguments.size() + 1);
  words_.emplace_back(program);
  words_.insert(words_.end(), arguments.begin(), arguments.end());
  pointers_.reserve(words_.size() + 1);
  for (std::string& word : words_) pointers_.push_back(word.data());
  pointers_.push_back(nullptr);
}

}  // namespace tool_options
