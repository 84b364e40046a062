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

void CheckStream::open(const std::string& file_name, StreamRole role) {
  close();
  path_ = file_name;
  // Only the text in comments is cut; the file opens by its full name.
  take(platform().open_for_reading(file_name), Text(platform().display_name(file_name)), role);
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
  if (role_ == StreamRole::OutputFile) finish_check(verdict, comment);
  finish_check(Verdict::CheckerFailure, comment + Text(" (") + name_ + Text(")"));
}

std::string_view CheckStream::next_token(const CharSet& before, const CharSet& after, Text& spill) {
  skip(before);
  if (at_end()) fail(Verdict::PresentationError, cp866("PE Неожиданный конец файла"));

  // current_ came from block_[next_ - 1]: find the token's end in the block without advancing,
  // looking no further than one byte past the longest token.
  const std::size_t start = next_ - 1;
  const std::size_t limit = std::min(filled_, start + Text::kCapacity + 1);
  std::size_t end = next_;
  while (end < limit && !after.contains(block_[end]) && block_[end] != end_marker) ++end;
  if (end < filled_ && end - start <= Text::kCapacity) {
    current_ = block_[end];
    next_ = end + 1;
    return {reinterpret_cast<const char*>(block_.data() + start), end - start};
  }

  // The token runs to the block's end (or is too long): the plain way, a byte at a time.
  while (!after.contains(current_) && current_ != end_marker) {
    if (spill.full()) {
      fail(Verdict::PresentationError, cp866("PE Слишком длинная строка во входном файле"));
    }
    spill.push_back(current_);
    advance();
  }
  return spill.view();
}

Text CheckStream::read_token(const CharSet& before, const CharSet& after) {
  Text spill;
  return Text(next_token(before, after, spill));
}

std::int32_t CheckStream::read_long_token() {
  Text spill;
  const std::string_view token = next_token(blank_set, blank_set, spill);
  const std::optional<std::int32_t> value = parse_integer(token);
  if (!value) {
    fail(Verdict::PresentationError,
         Text(cp866("PE Вместо \"")) + Text(token) + Text(cp866("\" ожидалось дл. целое")));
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
