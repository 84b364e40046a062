// The Windows side of the platform seam: the only file that touches the Windows API. It moves
// bytes; what every platform must do alike sits above the seam. Names cross the seam as UTF-8 and
// are opened by their UTF-16 form.
#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/platform/no_destructor.h"
#include "framework/platform/os_platform.h"
#include "framework/platform/platform.h"
#include "framework/platform/windows/windows_text.h"
#include "framework/text/cp866.h"

namespace checker {
namespace {

// The most one ReadFile or WriteFile call is asked to move.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

DWORD transfer_size(std::size_t size) { return static_cast<DWORD>(std::min(size, kMaxTransfer)); }

bool valid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// Writes all of `bytes`, retrying short writes. Returns false on failure.
bool write_all(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), transfer_size(bytes.size()), &written, nullptr)) {
      return false;
    }
    if (written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The volume and the file index: one file, whatever name or link leads to it. Wine tells no
// volume for a handle made from a descriptor its POSIX parent passed down (a standard input
// redirected from a file): the index of such a file on a disk is still known, with volume 0.
std::optional<FileIdentity> identity_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(handle, &information)) {
    return FileIdentity{
        information.dwVolumeSerialNumber,
        std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
  }
  FILE_ID_INFO id{};
  if (GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
    return std::nullopt;
  }
  // The low half is the file index that GetFileInformationByHandle gives.
  std::uint64_t index = 0;
  std::memcpy(&index, id.FileId.Identifier, sizeof index);
  return FileIdentity{id.VolumeSerialNumber, index};
}

// Whether two identities are one file. An unknown volume (0) matches any: a report wrongly
// refused only fails the run, one written over a file being read loses that file.
bool same_file(const FileIdentity& a, const FileIdentity& b) {
  return a.inode == b.inode && (a.device == b.device || a.device == 0 || b.device == 0);
}

bool is_directory(HANDLE handle) {
  FILE_STANDARD_INFO standard{};
  return GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) &&
         standard.Directory;
}

// The open failures that the machine causes, not the program that wrote the file: no handles or
// memory left, or the device failing. Every other reason (missing, no permission, a directory,
// held exclusively by another program) counts as a file that cannot be read.
Platform::OpenFailure open_failure_of(DWORD error) {
  switch (error) {
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_IO_DEVICE:
      return Platform::OpenFailure::Environment;
    default:
      return Platform::OpenFailure::NotReadable;
  }
}

class WindowsReadableFile final : public ReadableFile {
 public:
  explicit WindowsReadableFile(HANDLE handle) : handle_(handle), identity_(identity_of(handle)) {}
  ~WindowsReadableFile() override { CloseHandle(handle_); }
  WindowsReadableFile(const WindowsReadableFile&) = delete;
  WindowsReadableFile& operator=(const WindowsReadableFile&) = delete;

  std::optional<FileIdentity> identity() const override { return identity_; }

  ReadResult read(std::span<unsigned char> block) override {
    for (;;) {
      DWORD got = 0;
      if (ReadFile(handle_, block.data(), transfer_size(block.size()), &got, nullptr)) {
        return {got, false};
      }
      // A pipe whose writer has gone is at its end, as a POSIX pipe reads 0 then.
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, false};
      // A pipe set not to wait (PIPE_NOWAIT) with no data yet: no end and no error. Windows has
      // no call that waits for such a pipe to fill, so the reader waits a moment and reads again.
      if (error != ERROR_NO_DATA) return {0, true};
      Sleep(1);
    }
  }

 private:
  HANDLE handle_;
  std::optional<FileIdentity> identity_;
};

// A reader for `handle` just opened (invalid when the open failed, with GetLastError telling
// why); a directory is not read, as on POSIX (a POSIX parent can give one to a program under
// Wine as its standard input).
Platform::Opened reader_for(HANDLE handle) {
  if (!valid(handle)) return {nullptr, open_failure_of(GetLastError())};
  if (is_directory(handle)) {
    CloseHandle(handle);
    return {nullptr, Platform::OpenFailure::NotReadable};
  }
  return {std::make_unique<WindowsReadableFile>(handle), Platform::OpenFailure::NotReadable};
}

// The command line after the program's name, as UTF-8. Taken from the system rather than from
// main's argv, which holds the names in the ANSI code page and loses what it lacks.
std::vector<std::string> command_line_arguments() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(wide_to_utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

// Where the console report goes: the process's console, or standard error when it has none.
struct ConsoleTarget {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool is_console = false;
  WORD background = 0;  // the attribute bits of the background, kept under every colour
};

constexpr WORD kBackgroundBits =
    BACKGROUND_BLUE | BACKGROUND_GREEN | BACKGROUND_RED | BACKGROUND_INTENSITY;

ConsoleTarget open_console() {
  ConsoleTarget target;
  // The console itself, so that redirecting standard output (or error) does not capture the
  // report. Never closed: it serves until the process ends.
  target.handle =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO information{};
  if (valid(target.handle) && GetConsoleScreenBufferInfo(target.handle, &information)) {
    target.is_console = true;
    target.background = information.wAttributes & kBackgroundBits;
    return target;
  }
  if (valid(target.handle)) CloseHandle(target.handle);
  target.handle = GetStdHandle(STD_ERROR_HANDLE);
  return target;
}

class WindowsPlatform final : public Platform {
 public:
  WindowsPlatform() : arguments_(command_line_arguments()) {}
  WindowsPlatform(const WindowsPlatform&) = delete;
  WindowsPlatform& operator=(const WindowsPlatform&) = delete;

  std::span<const std::string> arguments() const override { return arguments_; }

  std::string display_name(const std::string& name) override {
    return utf8_to_cp866_or_question(name);
  }

  Opened open_for_reading(const std::string& name) override {
    // Others may write or delete the file meanwhile, as on POSIX; a directory does not open
    // without FILE_FLAG_BACKUP_SEMANTICS, so it fails here as access denied.
    return reader_for(CreateFileW(utf8_to_wide(name).c_str(), GENERIC_READ, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  }

  Opened open_standard_input() override {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!valid(input)) return {nullptr, OpenFailure::Closed};
    // A copy of the handle, so that closing the reader leaves the process's own as it was.
    HANDLE copy = INVALID_HANDLE_VALUE;
    if (!DuplicateHandle(GetCurrentProcess(), input, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      return {nullptr, open_failure_of(GetLastError())};
    }
    return reader_for(copy);
  }

  std::optional<FileIdentity> identify_file(const std::string& name) override {
    const HANDLE handle = CreateFileW(utf8_to_wide(name).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (!valid(handle)) return std::nullopt;
    const std::optional<FileIdentity> identity = identity_of(handle);
    CloseHandle(handle);
    return identity;
  }

  std::string normal_path(const std::string& name) override {
    std::error_code error;
    const std::filesystem::path given(utf8_to_wide(name));
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    std::wstring normal = (error ? given : absolute).lexically_normal().wstring();
    // Names that differ only in case lead to one file.
    if (!normal.empty()) CharUpperBuffW(normal.data(), static_cast<DWORD>(normal.size()));
    return wide_to_utf8(normal);
  }

  std::uint64_t random_key() override {
    std::array<unsigned char, 8> bytes{};
    if (BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
      // No random source at all: the time and the process still differ from run to run.
      LARGE_INTEGER now{};
      QueryPerformanceCounter(&now);
      return static_cast<std::uint64_t>(now.QuadPart) * 0x9E3779B97F4A7C15ULL ^
             std::uint64_t{GetCurrentProcessId()} << 32;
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
    const HANDLE file = CreateFileW(utf8_to_wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!valid(file)) return false;
    const std::optional<FileIdentity> identity = identity_of(file);
    if (identity &&
        std::any_of(files_being_read.begin(), files_being_read.end(),
                    [&](const FileIdentity& read) { return same_file(read, *identity); })) {
      CloseHandle(file);
      return false;
    }
    const bool on_disk = GetFileType(file) == FILE_TYPE_DISK;
    if (on_disk && !SetEndOfFile(file)) {
      CloseHandle(file);
      return false;
    }
    if (!write_all(file, bytes)) {
      // A testing system must not parse a half-written verdict: leave the file empty.
      if (on_disk) {
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
      }
      CloseHandle(file);
      return false;
    }
    return CloseHandle(file) != 0;
  }

  void prepare_console() override {
    if (prepared_) return;
    prepared_ = true;
    console_ = open_console();
  }

  void set_console_colour(int palette_colour) override {
    prepare_console();
    if (!console_.is_console || palette_colour < 0 || palette_colour > 15) return;
    // The console's attribute numbers are the text palette's own.
    SetConsoleTextAttribute(console_.handle,
                            static_cast<WORD>(console_.background | palette_colour));
  }

  void write_console(std::string_view cp866_text) override {
    prepare_console();
    if (console_.is_console) {
      // UTF-16 leaves the console's code page as it was.
      write_wide(cp866_to_wide(cp866_text));
    } else {
      (void)write_all(console_.handle, cp866_to_utf8(cp866_text));
    }
  }

  void write_console_line_end() override {
    prepare_console();
    if (console_.is_console) {
      write_wide(L"\r\n");
    } else {
      (void)write_all(console_.handle, "\n");
    }
  }

  void write_standard_error(std::string_view bytes) override {
    (void)write_all(GetStdHandle(STD_ERROR_HANDLE), bytes);
  }

  void sound_tone(int hertz, int milliseconds) override {
    // Beep returns when the tone has ended; where it returns sooner (no speaker, or a system that
    // only rings the terminal's bell), the rest of the wait is kept all the same.
    const ULONGLONG start = GetTickCount64();
    (void)Beep(static_cast<DWORD>(hertz), static_cast<DWORD>(milliseconds));
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (elapsed < static_cast<ULONGLONG>(milliseconds)) {
      Sleep(static_cast<DWORD>(static_cast<ULONGLONG>(milliseconds) - elapsed));
    }
  }

  [[noreturn]] void exit_process(int code) override { std::exit(code); }

 private:
  static constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

  void write_wide(std::wstring_view text) {
    while (!text.empty()) {
      DWORD written = 0;
      const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 14));
      if (!WriteConsoleW(console_.handle, text.data(), size, &written, nullptr) || written == 0) {
        return;
      }
      text.remove_prefix(written);
    }
  }

  std::vector<std::string> arguments_;
  bool prepared_ = false;
  ConsoleTarget console_;
};

}  // namespace

// Windows ends no program for writing to a pipe nobody reads or for a file too large (the write
// fails), and never gives a missing standard handle's place to a file the program opens: the C
// runtime keeps descriptors 0 to 2 for the standard streams whether or not a handle lies behind
// them. So the missing handles are only noted, and standard input counts as closed.
StandardStreams prepare_process() {
  static const StandardStreams closed = {!valid(GetStdHandle(STD_INPUT_HANDLE)),
                                         !valid(GetStdHandle(STD_OUTPUT_HANDLE)),
                                         !valid(GetStdHandle(STD_ERROR_HANDLE))};
  return closed;
}

// The arguments come from the system's own command line (see command_line_arguments).
void install_os_platform(int, char**) {
  (void)prepare_process();
  static NoDestructor<WindowsPlatform> instance;
  install_platform(&instance.get());
}

}  // namespace checker
