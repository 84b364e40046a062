// CheckStream: one of the checker's three files, read once with one byte of lookahead, turning
// every fault it meets into a verdict charged to the contestant or to the jury by its role.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/char_set.h"
#include "framework/platform.h"
#include "framework/text.h"
#include "framework/verdict.h"

namespace checker {

enum class StreamRole : std::uint8_t { InputFile = 0, OutputFile = 1, AnswerFile = 2 };

// Held as `current` once a stream is exhausted; a byte 26 in a file also ends its data.
inline constexpr unsigned char end_marker = 26;

class CheckStream final {
 public:
  // Bytes asked of the platform per read: large, so that reading costs one call per block.
  static constexpr std::size_t kBlockSize = std::size_t{1} << 17;

  // Opens `file_name` and loads the first byte. An output file that cannot be opened is a
  // PresentationError; an input or answer file that cannot be opened reads as empty.
  void open(const std::string& file_name, StreamRole role);

  // Closes the file; the stream then reads as exhausted. Errors are ignored.
  void close();

  unsigned char current() const { return current_; }
  const Text& name() const { return name_; }

  // Moves `current` to the next byte; at the physical end or at a byte 26, `current` becomes
  // end_marker for good. A read error is a CheckerFailure through fail().
  void advance() {
    if (current_ == end_marker) return;
    if (next_ == filled_ && !refill()) {
      current_ = end_marker;
      return;
    }
    // A byte 26 becomes end_marker here by being equal to it, and stays.
    current_ = block_[next_++];
  }

  // Reports through finish_check: as `verdict` for the output file, and as CheckerFailure with
  // " (name)" added for the input and answer files. Never returns.
  [[noreturn]] void fail(Verdict verdict, const Text& comment) const;

  // Passes over bytes of `set`.
  void skip(const CharSet& set) {
    if (current_ == end_marker || !set.contains(current_)) return;
    // Within the loaded block by index, keeping current_ and next_ out of the loop: a store to
    // the byte current_ would make the compiler reload every other field after it.
    std::size_t at = next_;
    while (at < filled_ && set.contains(block_[at]) && block_[at] != end_marker) ++at;
    if (at < filled_) {
      current_ = block_[at];
      next_ = at + 1;
      return;
    }
    // The run of skipped bytes reaches the block's end: the next block the plain way.
    next_ = filled_;
    do advance();
    while (set.contains(current_) && current_ != end_marker);
  }

  // Passes over blanks; true when the stream is then exhausted.
  bool seek_end() {
    skip(blank_set);
    return at_end();
  }

  bool at_end() const { return current_ == end_marker; }

  // Skips bytes of `before`, then collects 1 to 255 bytes up to a byte of `after` or the end of
  // data, which stays in `current`. No token, or a longer one, is a PresentationError.
  Text read_token(const CharSet& before, const CharSet& after);

  // One blank-separated integer token; anything else is a PresentationError.
  std::int32_t read_long() {
    if (const std::optional<std::int32_t> value = plain_decimal_in_block()) return *value;
    return read_long_token();
  }

  // One integer token in -32768..32767; a larger value is a PresentationError.
  std::int16_t read_short();

 private:
  // Loads the next block; false at the physical end of the file.
  bool refill();

  // Nearly every token is a short plain decimal after a blank or two: this passes the blanks
  // and parses the digits in one pass over the loaded block, by index, storing current_ and
  // next_ once at the end. Nine digits cannot overflow. Nothing is consumed, and nothing
  // returned, for any other token or one that meets the block's end; read_long_token then reads
  // it the general way from current_.
  std::optional<std::int32_t> plain_decimal_in_block() {
    if (at_end()) return std::nullopt;
    std::size_t at = next_ - 1;  // current_ is block_[next_ - 1]
    while (at < filled_ && blank_set.contains(block_[at])) ++at;
    const bool negative = at < filled_ && block_[at] == '-';
    const std::size_t digits = at + (negative ? 1 : 0);
    const std::size_t limit = digits + 9 < filled_ ? digits + 9 : filled_;
    std::size_t end = digits;
    std::uint32_t magnitude = 0;
    for (; end < limit && block_[end] >= '0' && block_[end] <= '9'; ++end) {
      magnitude = magnitude * 10 + static_cast<std::uint32_t>(block_[end] - '0');
    }
    if (end == digits || end >= filled_ ||
        !(blank_set.contains(block_[end]) || block_[end] == end_marker)) {
      return std::nullopt;
    }
    current_ = block_[end];
    next_ = end + 1;
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
  }

  // read_long's general way: the whole integer syntax, and every fault it can report.
  std::int32_t read_long_token();

  // The next token's bytes, as read_token defines them: a view into the block when the token
  // ends inside it (the usual case, with no copy), else collected byte by byte into `spill`.
  std::string_view next_token(const CharSet& before, const CharSet& after, Text& spill);

  unsigned char current_ = end_marker;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  std::unique_ptr<ReadableFile> file_;
  Text name_;
  StreamRole role_ = StreamRole::InputFile;
  alignas(64) std::array<unsigned char, kBlockSize> block_{};
};

extern CheckStream input_stream;
extern CheckStream output_stream;
extern CheckStream answer_stream;

}  // namespace checker
