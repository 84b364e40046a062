// The POSIX side of the platform seam: the only file that touches the operating system. It moves
// bytes; what every platform must do alike sits above the seam.
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/platform/linux/ansi_terminal.h"
#include "framework/platform/linux/posix_paths.h"
#include "framework/platform/no_destructor.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/text/cp866.h"

namespace checker {
namespace {

// Writes all of `bytes`, retrying interrupted and short writes. Returns 0, or the errno of the
// write that failed.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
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
      if (errno == EINTR) continue;
      // A descriptor set not to block (a testing system's pipe may be): no data yet is no end
      // and no error, so wait until there is some, or the writer has gone, and read again.
      if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait_for_data()) return {0, true};
    }
  }

 private:
  bool wait_for_data() const {
    pollfd readable{fd_, POLLIN, 0};
    for (;;) {
      if (::poll(&readable, 1, -1) >= 0) return true;
      if (errno != EINTR) return false;
    }
  }

  int fd_;
  FileIdentity identity_;
};

// Waits for the exclusive lock of `fd`, at most `milliseconds`: a timer's signal ends the wait,
// whose handler does nothing but interrupt it. The wait is the kernel's own, in the order the
// writers came. Returns 0 once the lock is held, EWOULDBLOCK when the time ran out, or why the
// lock cannot be had. Every setting it changes is put back.
int wait_for_lock(int fd, int milliseconds) {
  struct sigaction wake {};
  wake.sa_handler = [](int) {};  // no SA_RESTART: the signal ends the wait
  sigemptyset(&wake.sa_mask);
  struct sigaction handler_before {};
  if (::sigaction(SIGALRM, &wake, &handler_before) != 0) return errno;
  sigset_t alarm_only;
  sigemptyset(&alarm_only);
  sigaddset(&alarm_only, SIGALRM);
  sigset_t mask_before;
  ::sigprocmask(SIG_UNBLOCK, &alarm_only, &mask_before);
  itimerval timer{};
  timer.it_value = {milliseconds / 1000, static_cast<suseconds_t>(milliseconds % 1000) * 1000};
  ::setitimer(ITIMER_REAL, &timer, nullptr);
  int error = 0;
  while (::flock(fd, LOCK_EX) != 0) {
    error = errno;
    if (error != EINTR) break;
    itimerval left{};
    ::getitimer(ITIMER_REAL, &left);
    if (left.it_value.tv_sec == 0 && left.it_value.tv_usec == 0) {
      error = EWOULDBLOCK;
      break;
    }
    error = 0;  // another signal: wait on
  }
  const itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  ::sigprocmask(SIG_SETMASK, &mask_before, nullptr);
  ::sigaction(SIGALRM, &handler_before, nullptr);
  return error;
}

FileIdentity identity_of(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

class PosixWritableFile final : public WritableFile {
 public:
  PosixWritableFile(int fd, const struct stat& status)
      : fd_(fd), identity_(identity_of(status)), regular_(S_ISREG(status.st_mode)) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixWritableFile(const PosixWritableFile&) = delete;
  PosixWritableFile& operator=(const PosixWritableFile&) = delete;

  std::optional<FileIdentity> identity() const override { return identity_; }
  bool is_regular() const override { return regular_; }

  FileStatus truncate(std::uint64_t length) override {
    // A file already of that length is left as it is: asked to cut nothing, ext4 still changes
    // the file's times through its journal, the dearest call of a short run's report. The length
    // is the file's as it is now, after this writer's own bytes and under its lock.
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_size) == length) {
      return {};
    }
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return {errno};
    return {};
  }

  FileStatus lock(int wait_milliseconds) override {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return {};
    if (errno != EWOULDBLOCK || wait_milliseconds <= 0) return {errno};
    return {wait_for_lock(fd_, wait_milliseconds)};
  }

  FileStatus write(std::string_view bytes) override { return {write_all(fd_, bytes)}; }

  FileStatus close() override {
    // Linux frees the descriptor whatever close returns: it is never closed twice.
    const int result = ::close(fd_);
    fd_ = -1;
    return {result == 0 ? 0 : errno};
  }

 private:
  int fd_;
  FileIdentity identity_;
  bool regular_;
};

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

// The standard streams found closed when the process started (see prepare_process).
StandardStreams closed_at_start;

// Puts a harmless file on the closed descriptor `fd`: the null device, or where there is none, the
// root folder (opened for reading: writes to it fail, reads give nothing). open takes the lowest
// free descriptor, so with the lower ones already filled it takes `fd` itself.
void fill_closed_descriptor(int fd) {
  int opened = ::open("/dev/null", O_RDWR);
  if (opened < 0) opened = ::open("/", O_RDONLY | O_DIRECTORY);
  if (opened < 0 || opened == fd) return;
  (void)::dup2(opened, fd);
  ::close(opened);
}

bool descriptor_closed(int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

// An environment variable's value; empty when it is unset.
std::string_view environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The most symbolic links one name is followed through, as the kernel's own limit (MAXSYMLINKS).
constexpr int kMostLinksFollowed = 40;

// Hertz to the divisor of the PC's 1193180 Hz timer that the console's tone ioctl takes.
constexpr int kTimerHertz = 1193180;

// `name` with the links of its last name followed, hop by hop, as far as they lead (a dangling last
// one too); a relative name stays relative, joined onto each link's folder as spelled, which the
// system resolves as it would. Nothing past the system's limit of links.
std::optional<std::string> last_link_followed(const std::string& name) {
  std::string path = name;
  for (int hops = 0;; ++hops) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    if (hops == kMostLinksFollowed) return std::nullopt;
    const std::optional<std::string> target = posix_paths::link_target(path);
    if (!target) return std::nullopt;
    path = target->starts_with('/')
               ? *target
               : posix_paths::joined(posix_paths::parent_folder(path), *target);
  }
}

// The folder that holds the last name of `path`, as the system can open it.
std::string folder_of(const std::string& path) {
  std::string folder = posix_paths::parent_folder(path);
  return folder.empty() ? "." : folder;
}

// The last name of `path`: what follows its last separator.
std::string last_name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<FileIdentity> identity_at(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return identity_of(status);
}

// The descriptor that `path` names when its folder is the process's own descriptor folder
// (/proc/self/fd, which /dev/fd leads to, or the thread's), found by the folder's identity.
std::optional<int> descriptor_in(const std::string& path) {
  const std::optional<FileIdentity> folder = identity_at(folder_of(path));
  if (!folder ||
      (folder != identity_at("/proc/self/fd") && folder != identity_at("/proc/thread-self/fd"))) {
    return std::nullopt;
  }
  const std::string number = last_name_of(path);
  if (number.empty() || number.size() > 9 ||
      number.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::atoi(number.c_str());
}

// The signals by which the surroundings ask a process to end, and what to do first.
constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGXCPU};
void (*end_cleanup)() = nullptr;

sigset_t end_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndSignals) sigaddset(&set, signal);
  return set;
}

// Cleans up, then ends by the very signal at its default action: it is blocked while the handler
// runs, so raised here it takes effect as the handler returns.
void end_as_asked(int signal) {
  if (end_cleanup != nullptr) end_cleanup();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

class PosixFolderLock final : public Platform::FolderLock {
 public:
  explicit PosixFolderLock(int fd) : fd_(fd) {}
  ~PosixFolderLock() override { ::close(fd_); }  // the lock goes with the descriptor
  PosixFolderLock(const PosixFolderLock&) = delete;
  PosixFolderLock& operator=(const PosixFolderLock&) = delete;

 private:
  int fd_;
};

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
    // Descriptor 0 then holds the null device that start-up put in its place.
    if (closed_at_start.input) return {nullptr, OpenFailure::Closed};
    const int access = ::fcntl(STDIN_FILENO, F_GETFL);
    if (access >= 0 && (access & O_ACCMODE) == O_WRONLY) return {nullptr, OpenFailure::NotReadable};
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
    return posix_paths::lexically_normal(posix_paths::absolute(name).value_or(name));
  }

  // The working folder's path is never formed: a relative name stays relative, so that a name
  // that works inside a folder deeper than PATH_MAX is written there as it is.
  std::string resolved_path(const std::string& name) override {
    return last_link_followed(name).value_or(std::string());
  }

  std::string place_key(const std::string& name) override {
    const std::optional<std::string> place = last_link_followed(name);
    if (!place) return {};
    const std::string last = last_name_of(*place);
    // A name that ends in a folder of its own ("a/", "a/.."): the folder itself is the place.
    const bool folder_itself = last.empty() || last == "." || last == "..";
    const std::optional<FileIdentity> folder =
        identity_at(folder_itself ? *place : folder_of(*place));
    if (!folder) return {};
    return std::to_string(folder->device) + ":" + std::to_string(folder->inode) + "/" +
           (folder_itself ? "" : last);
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

  OpenedForWriting open_for_writing(const std::string& name, Creation creation) override {
    // Not blocking in the open: a FIFO that nobody reads fails with ENXIO at once instead of
    // holding the run until someone does. A terminal opened here never becomes the process's.
    int flags = O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (creation == Creation::CreateOrOpen) flags |= O_CREAT;
    if (creation == Creation::CreateNew) flags |= O_CREAT | O_EXCL;
    int fd = -1;
    do fd = ::open(name.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return {nullptr, {errno}};
    struct stat status {};
    // The writes then wait as usual: a FIFO with a slow reader is written whole.
    const int status_flags = ::fcntl(fd, F_GETFL);
    if (status_flags < 0 || ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) != 0 ||
        ::fstat(fd, &status) != 0) {
      const int error = errno;
      ::close(fd);
      return {nullptr, {error}};
    }
    return {std::make_unique<PosixWritableFile>(fd, status), {}};
  }

  OpenedForWriting open_inherited_descriptor(const std::string& name) override {
    std::optional<int> descriptor;
    std::string path = name;
    for (int hops = 0; !descriptor && hops <= kMostLinksFollowed; ++hops) {
      // Every name of a descriptor is a link itself (/proc/self/fd/N is one): a name that is none
      // costs one look.
      struct stat status {};
      if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {nullptr, {}};
      descriptor = descriptor_in(path);
      if (descriptor) break;
      const std::optional<std::string> target = posix_paths::link_target(path);
      if (!target) return {nullptr, {}};
      path = target->starts_with('/') ? *target : posix_paths::joined(folder_of(path), *target);
    }
    if (!descriptor) return {nullptr, {}};
    // Only what the process was given: its own files are opened close-on-exec, and a standard
    // stream closed at the start holds the null device only in its place.
    const int fd = *descriptor;
    const int fd_flags = ::fcntl(fd, F_GETFD);
    if (fd_flags < 0 || (fd_flags & FD_CLOEXEC) != 0) return {nullptr, {}};
    const bool closed = (fd == STDIN_FILENO && closed_at_start.input) ||
                        (fd == STDOUT_FILENO && closed_at_start.output) ||
                        (fd == STDERR_FILENO && closed_at_start.error);
    const int access = ::fcntl(fd, F_GETFL);
    if (closed || access < 0 || (access & O_ACCMODE) == O_RDONLY) return {nullptr, {EBADF}};
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    struct stat status {};
    if (copy < 0 || ::fstat(copy, &status) != 0) {
      const int error = errno;
      if (copy >= 0) ::close(copy);
      return {nullptr, {error}};
    }
    return {std::make_unique<PosixWritableFile>(copy, status), {}};
  }

  FileKind file_kind(const std::string& name) override {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return FileKind::Missing;
    if (S_ISREG(status.st_mode)) return FileKind::Regular;
    return S_ISDIR(status.st_mode) ? FileKind::Directory : FileKind::Other;
  }

  std::string path_beside(const std::string& path, const std::string& file_name) override {
    return posix_paths::joined(posix_paths::parent_folder(path), file_name);
  }

  FileStatus rename_file(const std::string& from, const std::string& to) override {
    return {::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno};
  }

  FileStatus remove_file(const std::string& name) override {
    return {::unlink(name.c_str()) == 0 ? 0 : errno};
  }

  FileStatus link_file(const std::string& name, const std::string& link) override {
    return {::link(name.c_str(), link.c_str()) == 0 ? 0 : errno};
  }

  std::unique_ptr<FolderLock> lock_folder(const std::string& folder) override {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    int locked = -1;
    do locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<PosixFolderLock>(fd);
  }

  void on_end_request(void (*cleanup)()) override {
    end_cleanup = cleanup;
    for (const int signal : kEndSignals) {
      struct sigaction action {};
      if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
      action = {};
      action.sa_handler = end_as_asked;
      action.sa_mask = end_signal_set();  // one cleanup at a time
      (void)::sigaction(signal, &action, nullptr);
    }
  }

  void hold_end_requests() override {
    const sigset_t set = end_signal_set();
    (void)::sigprocmask(SIG_BLOCK, &set, &before_hold_);
  }

  void release_end_requests() override { (void)::sigprocmask(SIG_SETMASK, &before_hold_, nullptr); }

  // A test names the point in the environment; the process stops there until it is continued.
  // Only builds that carry the tests have the switch: a shipped program reads no such variable.
  void test_stop_point([[maybe_unused]] const char* point) override {
#ifdef CELLCHECK_TEST_STOPS
    const char* wanted = std::getenv("CELLCHECK_TEST_STOP_AT");
    if (wanted != nullptr && std::strcmp(wanted, point) == 0) (void)::raise(SIGSTOP);
#endif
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

  std::optional<FileIdentity> console_file() override {
    prepare_console();
    struct stat status {};
    if (is_terminal_ || ::fstat(console_fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
      return std::nullopt;
    }
    return identity_of(status);
  }

  void write_standard_error(std::string_view bytes) override {
    (void)write_all(STDERR_FILENO, bytes);
  }

  void sound_tone(int hertz, int milliseconds) override {
    prepare_console();
    // Made, and waited for, only where a console sounds it: a run with no terminal (a testing
    // system's) does not wait for a tone nobody hears.
    if (!is_terminal_) return;
    int keyboard_type = 0;
    const bool virtual_console = ::ioctl(console_fd_, KDGKBTYPE, &keyboard_type) == 0 &&
                                 ::ioctl(console_fd_, KIOCSOUND, kTimerHertz / hertz) == 0;
    if (!virtual_console && write_all(console_fd_, "\a") != 0) return;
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
  sigset_t before_hold_{};
};

}  // namespace

StandardStreams prepare_process() {
  static const bool prepared = [] {
    // Nothing the surroundings do may end or stop a program before it exits with its verdict: a
    // reader that went away (SIGPIPE: the write fails with EPIPE instead), a file past the file
    // size limit (SIGXFSZ: the write fails with EFBIG instead, and the writer's own failure path
    // takes it), a write to the terminal from a background job under `stty tostop` (SIGTTOU: the
    // write goes through instead).
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGTTOU, SIG_IGN);
    // A file opened while a standard descriptor is closed would take its number: a message for
    // standard error would be written into it, or it would be read as standard input. In order,
    // so each one filled is the lowest descriptor free.
    closed_at_start = {descriptor_closed(STDIN_FILENO), descriptor_closed(STDOUT_FILENO),
                       descriptor_closed(STDERR_FILENO)};
    if (closed_at_start.input) fill_closed_descriptor(STDIN_FILENO);
    if (closed_at_start.output) fill_closed_descriptor(STDOUT_FILENO);
    if (closed_at_start.error) fill_closed_descriptor(STDERR_FILENO);
    return true;
  }();
  (void)prepared;
  return closed_at_start;
}

void install_os_platform(int argc, char** argv) {
  (void)prepare_process();
  static NoDestructor<PosixPlatform> instance(argc, argv);
  install_platform(&instance.get());
}

}  // namespace checker
