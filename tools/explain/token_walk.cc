#include "tools/explain/token_walk.h"

#include <span>
#include <utility>

#include "framework/text/char_set.h"

namespace explain {

TokenWalk::TokenWalk(std::unique_ptr<checker::ReadableFile> file)
    : file_(std::move(file)), ended_(file_ == nullptr) {}

int TokenWalk::peek() {
  if (ended_) return -1;
  if (at_ == block_.size()) {
    block_.resize(std::size_t{1} << 16);
    const checker::ReadResult got =
        file_->read(std::span(reinterpret_cast<unsigned char*>(block_.data()), block_.size()));
    block_.resize(got.failed ? 0 : got.count);
    at_ = 0;
    if (block_.empty()) {
      ended_ = true;
      return -1;
    }
  }
  const auto byte = static_cast<unsigned char>(block_[at_]);
  if (byte == checker::end_marker) {
    ended_ = true;
    return -1;
  }
  return byte;
}

void TokenWalk::step() {
  if (block_[at_] == '\n') {
    ++line_;
    column_ = 1;
  } else {
    ++column_;
  }
  ++at_;
  ++offset_;
}

std::optional<Token> TokenWalk::next() {
  int byte = peek();
  while (byte >= 0 && checker::blank_set.contains(static_cast<unsigned char>(byte))) {
    step();
    byte = peek();
  }
  if (byte < 0) return std::nullopt;
  Token token;
  token.offset = offset_;
  token.line = line_;
  token.column = column_;
  while (byte >= 0 && !checker::blank_set.contains(static_cast<unsigned char>(byte))) {
    if (token.bytes.size() <= 255) token.bytes.push_back(static_cast<char>(byte));
    step();
    byte = peek();
  }
  token.end = offset_;
  return token;
}

void TokenWalk::skip_to(std::uint64_t offset) {
  while (offset_ < offset && peek() >= 0) step();
}

std::string TokenWalk::take(std::size_t count) {
  std::string bytes;
  for (int byte = peek(); byte >= 0 && bytes.size() < count; byte = peek()) {
    bytes.push_back(static_cast<char>(byte));
    step();
  }
  return bytes;
}

}  // namespace explain
