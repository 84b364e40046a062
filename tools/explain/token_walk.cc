#include "tools/explain/token_walk.h"

#include <algorithm>

#include "framework/text/char_set.h"
#include "framework/text/token_scan.h"

namespace explain {

TokenWalk::TokenWalk(const KeptBytes& kept)
    : bytes_(kept.bytes()),
      whole_(kept.whole()),
      data_end_(static_cast<std::size_t>(
          std::find(bytes_.begin(), bytes_.end(), checker::end_marker) - bytes_.begin())) {}

void TokenWalk::move_to(std::size_t to) {
  for (; at_ < to; ++at_) {
    if (bytes_[at_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
  }
}

std::optional<Token> TokenWalk::next() {
  if (ended_) return std::nullopt;
  // A byte 26 ends the data whether or not the kept bytes are the whole file.
  const bool last = whole_ || data_end_ < bytes_.size();
  const checker::TokenScan scan = checker::scan_token(bytes_, at_, last);
  if (scan.stop == checker::TokenStop::NoToken || scan.stop == checker::TokenStop::MoreBytes) {
    move_to(scan.begin);
    ended_ = true;
    unknown_ = scan.stop == checker::TokenStop::MoreBytes;
    return std::nullopt;
  }
  move_to(scan.begin);
  Token token;
  token.offset = at_;
  token.line = line_;
  token.column = column_;
  token.bytes.assign(reinterpret_cast<const char*>(bytes_.data()) + scan.begin,
                     scan.end - scan.begin);
  token.too_long = scan.stop == checker::TokenStop::TooLong;
  token.end = scan.end;
  move_to(scan.end);
  ended_ = token.too_long;
  return token;
}

bool TokenWalk::skip_to(std::uint64_t offset) {
  const std::size_t to = static_cast<std::size_t>(std::min<std::uint64_t>(offset, data_end_));
  if (to > at_) move_to(to);
  return at_ == offset;
}

std::string TokenWalk::take(std::size_t count) {
  const std::size_t from = std::min(at_, data_end_);
  const std::size_t to = from + std::min(count, data_end_ - from);
  std::string bytes(reinterpret_cast<const char*>(bytes_.data()) + from, to - from);
  move_to(to);
  return bytes;
}

}  // namespace explain
