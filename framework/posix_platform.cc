// The POSIX side of the platform seam: the only file that touches the operating system. It moves
// bytes; what every platform must do alike sits above the seam.
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "framework/ansi_terminal.h"
#include "framework/no_destructor.h"
#include "framework/os_platform.h"
#include "framework/platform.h"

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
  explicit PosixReadableFile(int fd) : fd_(fd) {}
  ~PosixReadableFile() override { ::close(fd_); }
  PosixReadableFile(const PosixReadableFile&) = delete;
  PosixReadableFile& operator=(const PosixReadableFile&) = delete;

  ReadResult read(std::span<unsigned char> block) override {
    for (;;) {
      const ssize_t got = ::read(fd_, block.data(), block.size());
      if (got >= 0) return {static_cast<std::size_t>(got), false};
      if (errno != EINTR) return {0, true};
    }
  }

 private:
  int fd_;
};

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

  std::unique_ptr<ReadableFile> open_for_reading(const std::string& name) override {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<PosixReadableFile>(fd);
  }

  bool replace_file(const std::string& name, std::string_view bytes) override {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (!write_all(fd, bytes)) {
      // A testing system must not parse a half-written verdict: leave the file empty.
      struct stat status {};
      if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        (void)::ftruncate(fd, 0);
      }
      ::close(fd);
      return false;
    }
    return ::close(fd) == 0;
  }

  void prepare_console() override {
    if (prepared_) return;
    prepared_ = true;
    // A reader that went away must not kill the checker before it can exit with its verdict.
    std::signal(SIGPIPE, SIG_IGN);
    std::setlocale(LC_CTYPE, "");
    const std::string charset = console_charset(nl_langinfo(CODESET));
    converter_ = iconv_open((charset + "//TRANSLIT").c_str(), "CP866");
    if (converter_ == invalid_converter()) converter_ = iconv_open("UTF-8", "CP866");

    // The controlling terminal, so that redirecting standard output does not capture the report.
    console_fd_ = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (console_fd_ < 0) console_fd_ = STDERR_FILENO;
    is_terminal_ = ::isatty(console_fd_) == 1;
  }

  void set_console_colour(int palette_colour) override {
    prepare_console();
    if (!is_terminal_) return;
    (void)write_all(console_fd_, ansi_foreground(palette_colour));
  }

  void write_console(std::string_view cp866_text) override {
    prepare_console();
    (void)write_all(console_fd_, to_console_charset(cp866_text));
  }

  void write_console_line_end() override {
    prepare_console();
    (void)write_all(console_fd_, "\n");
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

  std::string to_console_charset(std::string_view cp866_text) {
    if (converter_ == invalid_converter()) return std::string(cp866_text);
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
    return out;
  }

  std::vector<std::string> arguments_;
  bool prepared_ = false;
  int console_fd_ = STDERR_FILENO;
  bool is_terminal_ = false;
  iconv_t converter_ = invalid_converter();
};

}  // namespace

void install_os_platform(int argc, char** argv) {
  static NoDestructor<PosixPlatform> instance(argc, argv);
  install_platform(&instance.get());
}

}  // namespace checker
