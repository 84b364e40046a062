// The checker's one seam to the operating system: files, command line, console, speaker, exit.
// A platform only moves bytes; every rule that must hold on every platform (what a terminal may
// be shown, when a colour is written) sits above it, in the console module.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace checker {

// What one block read gave: `count` bytes (0 at the physical end of the file), or a failure.
struct ReadResult {
  std::size_t count = 0;
  bool failed = false;
};

// A file open for sequential reading. Closing happens on destruction; its errors are ignored.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Fills the front of `block` with the next bytes of the file. After a failure or the end (a
  // count of 0) the file is not read again.
  [[nodiscard]] virtual ReadResult read(std::span<unsigned char> block) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The command-line arguments after the program name, in order.
  virtual std::span<const std::string> arguments() const = 0;

  // Opens an existing regular file (or a pipe or device) for reading; nullptr when it cannot be
  // opened, which includes a directory.
  virtual std::unique_ptr<ReadableFile> open_for_reading(const std::string& name) = 0;

  // Creates or replaces the file `name` with exactly `bytes` and closes it. Returns false when
  // creating, writing or closing failed; what it could, it leaves empty rather than half-written.
  [[nodiscard]] virtual bool replace_file(const std::string& name, std::string_view bytes) = 0;

  // Readies the console for coloured text, keeping its background. Safe to call more than once.
  virtual void prepare_console() = 0;
  // Shows the following text in a colour of the 16-colour text palette (7 is light grey), where
  // the console can show colour at all.
  virtual void set_console_colour(int palette_colour) = 0;
  // Writes code page 866 text without a line end, converted to what the console shows. The text
  // holds no control bytes: the console module has made it safe.
  virtual void write_console(std::string_view cp866_text) = 0;
  virtual void write_console_line_end() = 0;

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
