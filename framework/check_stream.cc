#include "framework/check_stream.h"

#include <optional>
#include <span>

#include "framework/integer_syntax.h"

namespace checker {

CheckStream input_stream;
CheckStream output_stream;
CheckStream answer_stream;

void CheckStream::open(const std::string& file_name, StreamRole role) {
  close();
  name_ = Text(file_name);  // only the text in comments is cut; the file opens by its full name
  role_ = role;
  file_ = platform().open_for_reading(file_name);
  if (file_ == nullptr) {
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
  current_ = end_marker;
  next_ = 0;
  filled_ = 0;
}

bool CheckStream::refill() {
  if (file_ == nullptr) return false;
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

Text CheckStream::read_token(const CharSet& before, const CharSet& after) {
  skip(before);
  if (at_end()) fail(Verdict::PresentationError, cp866("PE Неожиданный конец файла"));
  Text token;
  while (!after.contains(current_) && current_ != end_marker) {
    if (token.full()) {
      fail(Verdict::PresentationError, cp866("PE Слишком длинная строка во входном файле"));
    }
    token.push_back(current_);
    advance();
  }
  return token;
}

std::int32_t CheckStream::read_long() {
  const Text token = read_token(blank_set, blank_set);
  const std::optional<std::int32_t> value = parse_integer(token.view());
  if (!value) {
    fail(Verdict::PresentationError, Text(cp866("PE Вместо \"")) + token +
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
