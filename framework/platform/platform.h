// The checker's one seam to the operating system: files, command line, console, speaker, exit.
// A platform only moves bytes; every rule that must hold on every platform (what a terminal may
// be shown, when a colour is written) sits above it, in the console module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace checker {

// What one block read gave: `count` bytes (0 at the physical end of the file), or a failure.
struct ReadResult {
  std::size_t count = 0;
  bool failed = false;
};

// Which file a name leads to, whatever the spelling (links, ./, a hard link): equal identities are
// one file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A file open for sequential reading. Closing happens on destruction; its errors are ignored.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // The file it reads, where the system can tell.
  virtual std::optional<FileIdentity> identity() const = 0;
  // Fills the front of `block` with the next bytes of the file, waiting for them where the file
  // has none yet (a pipe, also one set not to block). After a failure or the end (a count of 0)
  // the file is not read again.
  [[nodiscard]] virtual ReadResult read(std::span<unsigned char> block) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The command-line arguments after the program name, in order. Names are UTF-8 where the
  // system's names are characters rather than bytes.
  virtual std::span<const std::string> arguments() const = 0;

  // A file name as a comment shows it: code page 866 text. Where names are bytes they are shown
  // as they are; where they are characters, as code page 866 with '?' for what it lacks.
  virtual std::string display_name(const std::string& name) = 0;

  // Why a file could not be opened. NotReadable: it does not exist or the checker may not read
  // it (missing, a directory, no permission, a loop of links), which the program that wrote it
  // can cause. Environment: the machine failed (no descriptors or memory left, an I/O error).
  // Closed: the process was started with that standard stream closed (standard input only).
  enum class OpenFailure : std::uint8_t { NotReadable, Environment, Closed };
  struct Opened {
    std::unique_ptr<ReadableFile> file;  // nullptr when the open failed
    OpenFailure failure = OpenFailure::NotReadable;
  };

  // Opens an existing regular file (or a pipe or device) for reading; a directory cannot be.
  virtual Opened open_for_reading(const std::string& name) = 0;

  // Opens the process's standard input (a pipe, a device or a redirected file) for reading, as
  // open_for_reading would open a file; closing the reader leaves the process's own handle open.
  // Closed when the process started without one; NotReadable also when it is open only for
  // writing.
  virtual Opened open_standard_input() = 0;

  // The identity of the file `name` leads to (following links), or nothing when there is none.
  virtual std::optional<FileIdentity> identify_file(const std::string& name) = 0;

  // `name` as an absolute path with "." and ".." and repeated separators taken out, so that two
  // spellings of one name compare equal without the file existing.
  virtual std::string normal_path(const std::string& name) = 0;

  // 64 random bits from the system, different in every run.
  virtual std::uint64_t random_key() = 0;

  // Creates or replaces the file `name` with exactly `bytes` and closes it. Returns false when
  // creating, writing or closing failed; what it could, it leaves empty rather than half-written.
  // A name that leads to one of `files_being_read` is refused (false) with that file untouched.
  [[nodiscard]] virtual bool replace_file(const std::string& name, std::string_view bytes,
                                          std::span<const FileIdentity> files_being_read) = 0;

  // Readies the console for coloured text, keeping its background. Safe to call more than once.
  virtual void prepare_console() = 0;
  // Shows the following text in a colour of the 16-colour text palette (7 is light grey), where
  // the console can show colour at all.
  virtual void set_console_colour(int palette_colour) = 0;
  // Writes code page 866 text without a line end, converted to what the console shows. The text
  // holds no control bytes: the console module has made it safe.
  virtual void write_console(std::string_view cp866_text) = 0;
  virtual void write_console_line_end() = 0;

  // Writes `bytes` as they are to the process's standard error, whatever it is (no console, no
  // conversion): for a protocol whose caller keeps what a program writes there.
  virtual void write_standard_error(std::string_view bytes) = 0;

  // Sounds a tone of `hertz` for `milliseconds`, waits that long, and silences it.
  virtual void sound_tone(int hertz, int milliseconds) = 0;

  // Ends the process with `code`.
  [[noreturn]] virtual void exit_process(int code) = 0;
};

// The platform every part of the checker talks to: the one the program's entry (or a test)
// installed. Using it before any was installed is a programming error that aborts.
Platform& platform();

// Installs `replacement`; returns the one it replaced (nullptr when there was none).
Platform* install_platform(Platform* replacement);

// Ends the process through the installed platform. An exit that came back would be a broken
// platform; the process is aborted rather than run on.
[[noreturn]] void end_process(int code);

}  // namespace checker
