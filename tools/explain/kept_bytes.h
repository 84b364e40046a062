// What the check read of its three files, kept for the explanation: the explain tool never opens
// a file a second time (a pipe or a FIFO cannot be read again, and a file replaced in between
// would tell of another output), so its facts come from the bytes the check's one read gave.
// Each file keeps at most a fixed number of bytes from its start; past them the explanation says
// what it cannot know.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "framework/platform/forwarding_platform.h"
#include "framework/platform/platform.h"

namespace explain {

// The first bytes a file's reads delivered, up to a bound. Growing it never fails the run: where
// memory runs out, it stops keeping, as at its bound.
class KeptBytes final {
 public:
  explicit KeptBytes(std::size_t most) : most_(most) {}

  // The bytes kept, from the file's start.
  std::span<const unsigned char> bytes() const { return {data_.get(), size_}; }
  // True when the bytes kept are the whole file: its reads reached the end of it and every byte
  // was kept. Otherwise the file may go on past them.
  bool whole() const { return ended_ && delivered_ == size_; }
  // True when a read delivered more than was kept (the bound, or memory, ran out).
  bool cut() const { return delivered_ > size_; }
  std::size_t most() const { return most_; }

  // Takes the bytes of one read, as much as the bound leaves room for.
  void keep(std::span<const unsigned char> block);
  // The reads reached the file's end (a read of no bytes).
  void mark_end() { ended_ = true; }

 private:
  struct Free {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
  };

  std::size_t most_;
  // malloc and realloc rather than new: a failure here leaves the bytes unkept, where new would
  // report the shortage and end the run with a verdict the checker would not give.
  std::unique_ptr<unsigned char, Free> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::uint64_t delivered_ = 0;
  bool ended_ = false;
};

// A platform that keeps what the check reads: every file opened for reading is read through
// the operating system's as before, and its bytes are kept on the way. The check's start-up opens
// the input, the output and the answer in this order; each is kept by its turn.
class KeepingPlatform final : public checker::ForwardingPlatform {
 public:
  // How much of each file is kept: the output's facts may lie far into it; the jury's files are
  // read only as far as their few values.
  static constexpr std::size_t kMostOutputBytes = std::size_t{64} << 20;
  static constexpr std::size_t kMostJuryBytes = std::size_t{1} << 20;

  explicit KeepingPlatform(checker::Platform& inner, std::size_t most_output = kMostOutputBytes,
                           std::size_t most_jury = kMostJuryBytes)
      : ForwardingPlatform(inner), most_output_(most_output), most_jury_(most_jury) {}

  Opened open_for_reading(const std::string& name) override;

  // The bytes kept of the input (0), the output (1) and the answer (2); empty for a file not
  // opened (yet).
  const KeptBytes& kept(std::size_t turn) const;
  // How many files were opened for reading through it.
  std::size_t opened() const { return opened_; }

 private:
  std::size_t most_output_;
  std::size_t most_jury_;
  std::shared_ptr<KeptBytes> files_[3];
  std::size_t opened_ = 0;
};

}  // namespace explain
