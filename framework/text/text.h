// Text: a byte string of at most 255 bytes, the unit of every comment, name and token. Its bytes
// are code page 866, but for the runs marked verbatim: bytes that came from outside the checker as
// they were (a token of a file, a file's name, a word of the command line), which a reader that
// shows the text in UTF-8 may show as themselves where they are valid UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "framework/text/cp866.h"

namespace checker {

class Text final {
 public:
  static constexpr std::size_t kCapacity = 255;
  // Runs a text keeps marked; a run beyond them is kept as plain code page 866, as any byte once
  // was. A comment holds two at most (a token and a file's name).
  static constexpr std::size_t kMostRuns = 4;

  // The bytes [begin, end) of the text, marked verbatim.
  struct Run {
    std::uint8_t begin;
    std::uint8_t end;
    friend bool operator==(const Run&, const Run&) = default;
  };

  constexpr Text() = default;
  // Keeps the first 255 bytes of `bytes`.
  constexpr explicit Text(std::string_view bytes) { append(bytes); }
  template <std::size_t N>
  constexpr Text(const Cp866Literal<N>& literal) {  // NOLINT(google-explicit-constructor)
    append(literal.view());
  }

  // The first 255 bytes of `bytes`, marked verbatim as one run.
  static constexpr Text verbatim(std::string_view bytes) {
    Text text(bytes);
    if (!text.empty()) text.mark(0, text.size_);
    return text;
  }

  constexpr std::string_view view() const { return {bytes_.data(), size_}; }
  // The runs marked verbatim, in order, apart and within the text.
  constexpr std::span<const Run> verbatim_runs() const { return {runs_.data(), run_count_}; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr bool full() const { return size_ == kCapacity; }

  // Appends one byte; the caller makes sure the text is not full.
  constexpr void push_back(unsigned char byte) { bytes_[size_++] = static_cast<char>(byte); }

  // Joining keeps the first 255 bytes of the result.
  constexpr Text& append(std::string_view more) {
    const std::size_t room = kCapacity - size_;
    const std::size_t taken = more.size() < room ? more.size() : room;
    for (std::size_t i = 0; i < taken; ++i) bytes_[size_ + i] = more[i];
    size_ = static_cast<std::uint8_t>(size_ + taken);
    return *this;
  }
  // The runs of `more` stay marked, as far as its bytes are kept.
  constexpr Text& append(const Text& more) {
    const std::size_t start = size_;
    append(more.view());
    for (const Run& run : more.verbatim_runs()) {
      const std::size_t begin = start + run.begin;
      const std::size_t end = start + run.end < size_ ? start + run.end : size_;
      if (begin < end) mark(begin, end);
    }
    return *this;
  }

  friend constexpr Text operator+(Text left, const Text& right) { return left.append(right); }
  // The bytes alone: a mark tells how a reader may show them, not what they are.
  friend constexpr bool operator==(const Text& left, const Text& right) {
    return left.view() == right.view();
  }

 private:
  constexpr void mark(std::size_t begin, std::size_t end) {
    if (run_count_ == kMostRuns) return;
    runs_[run_count_++] = {static_cast<std::uint8_t>(begin), static_cast<std::uint8_t>(end)};
  }

  // Left uninitialised beyond size_ and run_count_: a token is read into a fresh Text for every
  // integer.
  std::array<char, kCapacity> bytes_;
  std::uint8_t size_ = 0;
  std::uint8_t run_count_ = 0;
  std::array<Run, kMostRuns> runs_;
};

}  // namespace checker
