#include "framework/input/check_stream.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "framework/text/integer_syntax.h"

namespace checker {

CheckStream input_stream;
CheckStream output_stream;
CheckStream answer_stream;
const CheckStream* failed_stream = nullptr;

void CheckStream::open(const std::string& file_name, StreamRole role) {
  close();
  path_ = file_name;
  // Only the text in comments is cut; the file opens by its full name. A name shown as its own
  // bytes is marked so; one the platform converted to code page 866 is plain text.
  const std::string shown = platform().display_name(file_name);
  take(platform().open_for_reading(file_name),
       shown == file_name ? Text::verbatim(shown) : Text(shown), role);
}

void CheckStream::take_opened(Platform::Opened opened, const Text& shown_name, StreamRole role) {
  close();
  take(std::move(opened), shown_name, role);
}

void CheckStream::take(Platform::Opened opened, const Text& name, StreamRole role) {
  name_ = name;
  role_ = role;
  file_ = std::move(opened.file);
  if (file_ != nullptr) identity_ = file_->identity();
  if (file_ == nullptr) {
    // A machine that ran out of descriptors or memory is no fault of whoever wrote the file.
    if (opened.failure == Platform::OpenFailure::Environment) {
      fail(Verdict::CheckerFailure, Text(cp866("Невозможно открыть файл ")) + name_);
    }
    if (role_ == StreamRole::OutputFile) {
      fail(Verdict::PresentationError, Text(cp866("PE Отсутствует файл ")) + name_);
    }
    return;  // a missing input or answer file reads as an empty one
  }
  current_ = ' ';
  advance();
}

void CheckStream::close() {
  file_.reset();
  path_.clear();
  identity_.reset();
  current_ = end_marker;
  next_ = 0;
  filled_ = 0;
  block_start_ = 0;
}

bool CheckStream::refill() {
  if (file_ == nullptr) return false;
  block_start_ += filled_;
  const ReadResult result = file_->read(std::span(block_));
  if (result.failed) {
    // Nothing of the failed read stays behind for a later operation to meet.
    current_ = end_marker;
    file_.reset();
    fail(Verdict::CheckerFailure, Text(cp866("Ошибка чтения ")) + name_);
  }
  next_ = 0;
  filled_ = result.count;
  return filled_ > 0;
}

void CheckStream::fail(Verdict verdict, const Text& comment) const {
  failed_stream = this;
  if (role_ == StreamRole::OutputFile) finish_check(verdict, comment);
  finish_check(Verdict::CheckerFailure, comment + Text(" (") + name_ + Text(")"));
}

std::string_view CheckStream::next_token(const CharSet& before, const CharSet& after,
                                         TokenSpill& spill) {
  skip(before);
  if (at_end()) fail(Verdict::PresentationError, cp866("PE Неожиданный конец файла"));

  // current_ came from block_[next_ - 1], passed by none of `before`: the token starts there. The
  // grammar looks no further than one byte past the longest token.
  const std::size_t start = next_ - 1;
  const TokenScan scan = scan_token_from(loaded(), start, false, after);
  if (scan.stop != TokenStop::Token) [[unlikely]] {
    return spill_token(before, after, scan, spill);
  }
  current_ = block_[scan.end];
  next_ = scan.end + 1;
  return {reinterpret_cast<const char*>(block_.data() + start), scan.end - start};
}

std::string_view CheckStream::spill_token(const CharSet& before, const CharSet& after,
                                          const TokenScan& scan_so_far, TokenSpill& spill) {
  const std::size_t start = scan_so_far.begin;
  if (scan_so_far.stop == TokenStop::TooLong) fail_too_long(start + max_token_bytes);
  // The token's bytes so far: fewer than 256, or the scan would have found it too long.
  std::size_t held = filled_ - start;
  std::copy(block_.begin() + static_cast<std::ptrdiff_t>(start),
            block_.begin() + static_cast<std::ptrdiff_t>(filled_), spill.begin());
  for (;;) {
    next_ = filled_;
    const bool more = refill();
    const std::size_t taken = std::min(filled_, spill.size() - held);
    std::copy_n(block_.begin(), taken, spill.begin() + static_cast<std::ptrdiff_t>(held));
    const TokenScan scan =
        scan_token(std::span(spill.data(), held + taken), 0, !more, before, after);
    if (scan.stop == TokenStop::MoreBytes) {
      held += taken;
      continue;
    }
    if (scan.stop == TokenStop::TooLong) fail_too_long(max_token_bytes - held);
    // The byte that ended the token is in this block, or the data ended with the token.
    const std::size_t ended_at = scan.end - held;
    if (ended_at < filled_) {
      current_ = block_[ended_at];
      next_ = ended_at + 1;
    } else {
      current_ = end_marker;
    }
    return {reinterpret_cast<const char*>(spill.data()), scan.end};
  }
}

void CheckStream::fail_too_long(std::size_t offset) {
  current_ = block_[offset];
  next_ = offset + 1;
  fail(Verdict::PresentationError, cp866("PE Слишком длинная строка во входном файле"));
}

Text CheckStream::read_token(const CharSet& before, const CharSet& after) {
  TokenSpill spill;
  return Text::verbatim(next_token(before, after, spill));
}

std::int32_t CheckStream::read_long_token() {
  TokenSpill spill;
  const std::string_view token = next_token(blank_set, blank_set, spill);
  const std::optional<std::int32_t> value = parse_integer(token);
  if (!value) {
    fail(Verdict::PresentationError, Text(cp866("PE Вместо \"")) + Text::verbatim(token) +
                                         Text(cp866("\" ожидалось дл. целое")));
  }
  return *value;
}

std::int16_t CheckStream::read_short() {
  const std::int32_t value = read_long();
  if (value < -32768 || value > 32767) {
    fail(Verdict::PresentationError, cp866("PE Слишком большое число (ожидалось целое)"));
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace checker
