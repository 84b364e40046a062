// The POSIX side of the platform seam: the only file that touches the operating system. It moves
// bytes; what every platform must do alike sits above the seam.
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/platform/linux/ansi_terminal.h"
#include "framework/platform/no_destructor.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"

namespace checker {
namespace {

// Writes all of `bytes`, retrying interrupted and short writes. Returns false on failure.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

class PosixReadableFile final : public ReadableFile {
 public:
  PosixReadableFile(int fd, FileIdentity identity) : fd_(fd), identity_(identity) {}
  ~PosixReadableFile() override { ::close(fd_); }
  PosixReadableFile(const PosixReadableFile&) = delete;
  PosixReadableFile& operator=(const PosixReadableFile&) = delete;

  std::optional<FileIdentity> identity() const override { return identity_; }

  ReadResult read(std::span<unsigned char> block) override {
    for (;;) {
      const ssize_t got = ::read(fd_, block.data(), block.size());
      if (got >= 0) return {static_cast<std::size_t>(got), false};
      if (errno != EINTR) return {0, true};
    }
  }

 private:
  int fd_;
  FileIdentity identity_;
};

FileIdentity identity_of(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// The open failures that the machine causes, not the program that wrote the file: no descriptors
// or memory left, or the device failing. Every other reason (missing, no permission, a loop of
// links, a name too long) counts as a file that cannot be read.
Platform::OpenFailure open_failure_of(int error) {
  switch (error) {
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case EIO:
      return Platform::OpenFailure::Environment;
    default:
      return Platform::OpenFailure::NotReadable;
  }
}

// Fills `bytes` from the kernel's random source: getrandom, or /dev/urandom where the kernel has
// no getrandom. False when neither gives.
bool system_random(std::span<unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      break;
    }
  }
  if (done == bytes.size()) return true;
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  return done == bytes.size();
}

// An environment variable's value; empty when it is unset.
std::string_view environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Hertz to the divisor of the PC's 1193180 Hz timer that the console's tone ioctl takes.
constexpr int kTimerHertz = 1193180;

void sleep_milliseconds(int milliseconds) {
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

class PosixPlatform final : public Platform {
 public:
  PosixPlatform(int argc, char** argv) : arguments_(argv + (argc > 0 ? 1 : 0), argv + argc) {}
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  std::span<const std::string> arguments() const override { return arguments_; }

  // A name is bytes here, shown as the system holds it.
  std::string display_name(const std::string& name) override { return name; }

  Opened open_for_reading(const std::string& name) override {
    int fd = -1;
    do fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return reader_for(fd);
  }

  Opened open_standard_input() override {
    // A copy of the descriptor, so that closing the reader leaves descriptor 0 as it was.
    return reader_for(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
  }

  // A reader for the descriptor `fd` just opened (negative when the open failed, with errno
  // telling why); a directory is not read.
  static Opened reader_for(int fd) {
    if (fd < 0) return {nullptr, open_failure_of(errno)};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
      const int error = errno;
      ::close(fd);
      return {nullptr, open_failure_of(error)};
    }
    if (S_ISDIR(status.st_mode)) {
      ::close(fd);
      return {nullptr, OpenFailure::NotReadable};
    }
    return {std::make_unique<PosixReadableFile>(fd, identity_of(status)), OpenFailure::NotReadable};
  }

  std::optional<FileIdentity> identify_file(const std::string& name) override {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return std::nullopt;
    return identity_of(status);
  }

  std::string normal_path(const std::string& name) override {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    return (error ? std::filesystem::path(name) : absolute).lexically_normal().string();
  }

  std::uint64_t random_key() override {
    std::array<unsigned char, 8> bytes{};
    if (!system_random(bytes)) {
      // No random source at all: the time and the process still differ from run to run.
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      return static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ULL ^
             static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(now.tv_sec);
    }
    std::uint64_t key = 0;
    for (unsigned char byte : bytes) key = key << 8 | byte;
    return key;
  }

  bool replace_file(const std::string& name, std::string_view bytes,
                    std::span<const FileIdentity> files_being_read) override {
    // Opened without truncating, so that a name that leads to a file being read can be refused
    // with that file untouched; the identity is taken from the open file, leaving no gap between
    // the check and the write.
    int fd = -1;
    do fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || std::find(files_being_read.begin(), files_being_read.end(),
                                               identity_of(status)) != files_being_read.end()) {
      ::close(fd);
      return false;
    }
    const bool regular = S_ISREG(status.st_mode);
    if (regular && ::ftruncate(fd, 0) != 0) {
      ::close(fd);
      return false;
    }
    if (!write_all(fd, bytes)) {
      // A testing system must not parse a half-written verdict: leave the file empty.
      if (regular) (void)::ftruncate(fd, 0);
      ::close(fd);
      return false;
    }
    return ::close(fd) == 0;
  }

  void prepare_console() override {
    if (prepared_) return;
    prepared_ = true;
    // The controlling terminal, so that redirecting standard output does not capture the report.
    console_fd_ = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (console_fd_ < 0) console_fd_ = STDERR_FILENO;
    is_terminal_ = ::isatty(console_fd_) == 1;
    shows_colour_ = is_terminal_ &&
                    terminal_shows_colour(environment_value("TERM"), environment_value("NO_COLOR"));
  }

  void set_console_colour(int palette_colour) override {
    prepare_console();
    if (!shows_colour_) return;
    (void)write_all(console_fd_, ansi_foreground(palette_colour));
  }

  void write_console(std::string_view cp866_text) override {
    prepare_console();
    prepare_conversion();
    (void)write_all(console_fd_, to_console_charset(cp866_text));
  }

  void write_console_line_end() override {
    prepare_console();
    (void)write_all(console_fd_, "\n");
  }

  void write_standard_error(std::string_view bytes) override {
    (void)write_all(STDERR_FILENO, bytes);
  }

  void sound_tone(int hertz, int milliseconds) override {
    prepare_console();
    int keyboard_type = 0;
    const bool virtual_console = is_terminal_ &&
                                 ::ioctl(console_fd_, KDGKBTYPE, &keyboard_type) == 0 &&
                                 ::ioctl(console_fd_, KIOCSOUND, kTimerHertz / hertz) == 0;
    if (!virtual_console && is_terminal_) (void)write_all(console_fd_, "\a");
    sleep_milliseconds(milliseconds);
    if (virtual_console) (void)::ioctl(console_fd_, KIOCSOUND, 0);
  }

  [[noreturn]] void exit_process(int code) override { std::exit(code); }

 private:
  static iconv_t invalid_converter() { return reinterpret_cast<iconv_t>(-1); }  // NOLINT

  // The locale's charset and the conversion into it, when the console first shows text: a run
  // whose report goes to a result file only ends a line there, and loads neither the locale nor
  // a conversion module.
  void prepare_conversion() {
    if (conversion_prepared_) return;
    conversion_prepared_ = true;
    std::setlocale(LC_CTYPE, "");
    const std::string charset = console_charset(nl_langinfo(CODESET));
    // UTF-8, the usual charset (and the one for a locale that names only ASCII), by table.
    utf8_ = is_utf8(charset);
    if (utf8_) return;
    converter_ = iconv_open((charset + "//TRANSLIT").c_str(), "CP866");
    if (converter_ == invalid_converter()) utf8_ = true;
    // The terminal is set for the locale's charset whichever conversion it gets.
    c1_controls_ = c1_bytes_are_controls(charset);
  }

  std::string to_console_charset(std::string_view cp866_text) {
    if (utf8_)
      return c1_controls_ ? without_c1_controls(cp866_to_utf8(cp866_text))
                          : cp866_to_utf8(cp866_text);
    std::string out(cp866_text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(cp866_text.data());  // NOLINT: iconv's signature
    std::size_t in_left = cp866_text.size();
    char* to = out.data();
    std::size_t out_left = out.size();
    while (in_left > 0) {
      if (iconv(converter_, &in, &in_left, &to, &out_left) != static_cast<std::size_t>(-1)) break;
      if (errno != EILSEQ && errno != EINVAL) break;
      // A character the console cannot show: a question mark stands in for it.
      ++in;
      --in_left;
      if (out_left > 0) {
        *to++ = '?';
        --out_left;
      }
    }
    out.resize(out.size() - out_left);
    // An 8-bit terminal takes 0x9B for CSI: a contestant's text must not reach it as a control.
    return c1_controls_ ? without_c1_controls(std::move(out)) : out;
  }

  std::vector<std::string> arguments_;
  bool prepared_ = false;
  bool conversion_prepared_ = false;
  bool utf8_ = false;
  int console_fd_ = STDERR_FILENO;
  bool is_terminal_ = false;
  bool shows_colour_ = false;
  bool c1_controls_ = false;
  iconv_t converter_ = invalid_converter();
};

}  // namespace

void install_os_platform(int argc, char** argv) {
  // Nothing the surroundings do may end or stop a program before it exits with its verdict: a
  // reader that went away (SIGPIPE), a result or feedback file past the file size limit (SIGXFSZ:
  // the write fails with EFBIG instead, and the file is left empty), a write to the terminal
  // from a background job under `stty tostop` (SIGTTOU: the write goes through instead). Set
  // here, before anything is written, for every program and not only for one with a console.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGTTOU, SIG_IGN);
  static NoDestructor<PosixPlatform> instance(argc, argv);
  install_platform(&instance.get());
}

}  // namespace checker
