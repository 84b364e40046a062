// CheckStream: one of the checker's three files, read once with one byte of lookahead, turning
// every fault it meets into a verdict charged to the contestant or to the jury by its role.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/input/block_scan.h"
#include "framework/input/finish_check.h"
#include "framework/platform/platform.h"
#include "framework/report/verdict.h"
#include "framework/text/char_set.h"
#include "framework/text/text.h"
#include "framework/text/token_scan.h"

namespace checker {

enum class StreamRole : std::uint8_t { InputFile = 0, OutputFile = 1, AnswerFile = 2 };

class CheckStream final {
 public:
  // Bytes asked of the platform per read: large, so that reading costs one call per block.
  static constexpr std::size_t kBlockSize = std::size_t{1} << 17;

  // Opens `file_name` and loads the first byte. An output file that cannot be opened is a
  // PresentationError; an input or answer file that cannot be opened reads as empty. An open that
  // failed for a reason of the machine (no descriptors or memory left) is a CheckerFailure
  // "Невозможно открыть файл" for every role.
  void open(const std::string& file_name, StreamRole role);

  // Takes a file that the caller opened through the platform (or the failure to open it) by the
  // rules of open, as the file `shown_name` in comments: the process's standard input. The stream
  // has no path: there is no name to open it by again.
  void take_opened(Platform::Opened opened, const Text& shown_name, StreamRole role);

  // Closes the file; the stream then reads as exhausted and names no file. Errors are ignored.
  void close();

  unsigned char current() const { return current_; }
  // Where `current` lies in the file: the number of bytes before it (the file's length once the
  // stream has run to its physical end).
  std::uint64_t position() const { return block_start_ + (next_ > 0 ? next_ - 1 : 0); }
  const Text& name() const { return name_; }
  // The file name as given, whole; empty when the stream names no file.
  const std::string& path() const { return path_; }
  // The file the stream opened (also after a read of it failed), or nothing when it did not open
  // or the system cannot tell.
  std::optional<FileIdentity> identity() const { return identity_; }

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
  // " (name)" added for the input and answer files. Never returns. A token in a comment and the
  // file's name, where the platform shows it as its own bytes, are marked verbatim in it.
  [[noreturn]] void fail(Verdict verdict, const Text& comment) const;

  // Passes over bytes of `set`.
  void skip(const CharSet& set) {
    if (current_ == end_marker || !set.contains(current_)) return;
    // Within the loaded block first, keeping current_ and next_ out of the loop: a store to the
    // byte current_ would make the compiler reload every other field after it.
    const std::size_t at = first_outside(loaded(), next_, set);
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
  // data, which stays in `current`, as a text marked verbatim (the file's own bytes). No token, or
  // a longer one, is a PresentationError.
  Text read_token(const CharSet& before, const CharSet& after);

  // One blank-separated integer token; anything else is a PresentationError.
  std::int32_t read_long() {
    if (!at_end()) {
      // current_ is block_[next_ - 1]: the scan starts there, and only a plain decimal that ends
      // inside the block is taken; anything else is read the general way from current_.
      if (const std::optional<ScannedDecimal> scanned = scan_plain_decimal(loaded(), next_ - 1)) {
        current_ = block_[scanned->end];
        next_ = scanned->end + 1;
        return scanned->value;
      }
    }
    return read_long_token();
  }

  // One integer token in -32768..32767; a larger value is a PresentationError.
  std::int16_t read_short();

  // One blank-separated integer token at 64 bits (parse_integer<std::int64_t>); anything else is a
  // PresentationError "Вместо ... ожидалось 64-битное целое", worded apart from read_long's so
  // that a comment tells which read failed. Read the general way: only read_long has a fast path.
  std::int64_t read_int64();

  // One blank-separated token: read_token(blank_set, blank_set) by the name a check means.
  Text read_word() { return read_token(blank_set, blank_set); }

  // One blank-separated real token (parse_real's syntax and range); anything else is a
  // PresentationError "Вместо ... ожидалось вещественное".
  double read_real();

  // The bytes from `current` up to the next byte 10, which is passed, or up to the end of data: a
  // byte 13 right before the 10 is dropped, so CR LF files read as LF files; any other byte, a
  // blank too, is the line's. Nothing is skipped first: after a token read, it is the rest of
  // that token's line. A line may be empty (a line end at once); a final line without a line end
  // is a line, so "a" and "a\n" both hold one line, and an empty file none. At the end of data a
  // PresentationError "Неожиданный конец файла"; over 255 bytes, one "Слишком длинная строка".
  Text read_line();

  // For a scan that reads many tokens at once: the loaded block and the offset of `current` in
  // it (an empty block once the stream is exhausted). resume_at then makes the byte at `offset`
  // of the block current, as a read_long whose token that byte ended would have left it.
  struct Unread {
    std::span<const unsigned char> block;
    std::size_t at = 0;
  };
  Unread unread() const { return at_end() ? Unread{} : Unread{loaded(), next_ - 1}; }
  void resume_at(std::size_t offset) {
    current_ = block_[offset];
    next_ = offset + 1;
  }

 private:
  // Takes the file that `opened` gave (or the failure to open it) as the stream's, by open's rules.
  void take(Platform::Opened opened, const Text& name, StreamRole role);

  // Loads the next block; false at the physical end of the file.
  bool refill();

  std::span<const unsigned char> loaded() const { return {block_.data(), filled_}; }

  // read_long's general way: the whole integer syntax, and every fault it can report. Its two
  // loops (the token's end, its digits) run per byte of every token the fast scan declines: the
  // function starts a cache line, so that where they fall in the lines is its own layout's, not
  // the linker's luck (a digit loop across a line's end cost tokens of 255 bytes a tenth).
  [[gnu::aligned(64)]] std::int32_t read_long_token();

  // A token's bytes gathered across blocks: one byte past the longest token, to tell one too long.
  using TokenSpill = std::array<unsigned char, max_token_bytes + 1>;

  // The next token's bytes, as the token grammar (scan_token) defines them: a view into the block
  // when the token ends inside it (the usual case, with no copy), else gathered into `spill`.
  std::string_view next_token(const CharSet& before, const CharSet& after, TokenSpill& spill);

  // next_token's way where the scan of the block did not find a whole token (`scan_so_far`): one
  // too long is a fault; one that runs to the block's end is gathered into `spill` with the next
  // blocks' bytes until the grammar finds its end. Once a block at most, so kept out of line: the
  // token's usual way stays a few instructions long.
  [[gnu::noinline, gnu::cold]] std::string_view spill_token(const CharSet& before,
                                                            const CharSet& after,
                                                            const TokenScan& scan_so_far,
                                                            TokenSpill& spill);

  // Reports a token too long with the stream at the token's 256th byte, `offset` in the block.
  [[noreturn, gnu::cold]] void fail_too_long(std::size_t offset);

  // Reports `token` as not what the read expected (`expected`: "64-битное целое", ...).
  [[noreturn, gnu::cold]] void fail_instead_of(std::string_view token, const Text& expected) const;

  unsigned char current_ = end_marker;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  std::uint64_t block_start_ = 0;  // the file offset of block_[0]
  std::unique_ptr<ReadableFile> file_;
  Text name_;
  std::string path_;
  std::optional<FileIdentity> identity_;
  StreamRole role_ = StreamRole::InputFile;
  // Not cleared: only the bytes a read filled are ever looked at, and the three streams are
  // globals whose memory starts zeroed; a constructor that cleared it would write (and fault in)
  // 384 KiB at every start.
  alignas(64) std::array<unsigned char, kBlockSize> block_;
};

extern CheckStream input_stream;
extern CheckStream output_stream;
extern CheckStream answer_stream;

// The stream whose fail() reported the run's fault, or nullptr while none has: a reader of the
// verdict learns from it in which file a stream found the fault (and from its position(), where),
// without reading the comment. A new run starts it afresh.
extern const CheckStream* failed_stream;

}  // namespace checker
