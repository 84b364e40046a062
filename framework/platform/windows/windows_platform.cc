// The Windows side of the platform seam: the only file that touches the Windows API. It moves
// bytes; what every platform must do alike sits above the seam. Names cross the seam as UTF-8 and
// are opened by their UTF-16 form.
#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cerrno>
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

// The C library's error number for a Windows error code, for the failures a writer meets, so
// that a message above the seam reads as on POSIX ("No space left on device").
int error_number_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_PIPE_BUSY:
      return EBUSY;
    case ERROR_DIRECTORY:
      return EISDIR;
    default:
      return EIO;
  }
}

// Writes all of `bytes`, retrying short writes. Returns 0, or the error number of the failure.
int write_all(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), transfer_size(bytes.size()), &written, nullptr)) {
      return error_number_of(GetLastError());
    }
    if (written == 0) return EIO;
    bytes.remove_prefix(written);
  }
  return 0;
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

class WindowsWritableFile final : public WritableFile {
 public:
  explicit WindowsWritableFile(HANDLE handle)
      : handle_(handle),
        identity_(identity_of(handle)),
        regular_(GetFileType(handle) == FILE_TYPE_DISK) {}
  ~WindowsWritableFile() override {
    if (valid(handle_)) CloseHandle(handle_);
  }
  WindowsWritableFile(const WindowsWritableFile&) = delete;
  WindowsWritableFile& operator=(const WindowsWritableFile&) = delete;

  std::optional<FileIdentity> identity() const override { return identity_; }
  bool is_regular() const override { return regular_; }

  FileStatus truncate(std::uint64_t length) override {
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFilePointerEx(handle_, end, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_)) {
      return {error_number_of(GetLastError())};
    }
    return {};
  }

  // The file is opened sharing reads alone: no other writer can open it while this one has it,
  // so the open holds the lock already.
  FileStatus lock(int /*wait_milliseconds*/) override { return {}; }

  FileStatus write(std::string_view bytes) override { return {write_all(handle_, bytes)}; }

  FileStatus close() override {
    const bool closed = CloseHandle(handle_) != 0;
    const DWORD error = GetLastError();
    handle_ = INVALID_HANDLE_VALUE;
    return {closed ? 0 : error_number_of(error)};
  }

 private:
  HANDLE handle_;
  std::optional<FileIdentity> identity_;
  bool regular_;
};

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

class WindowsFolderLock final : public Platform::FolderLock {
 public:
  explicit WindowsFolderLock(HANDLE mutex) : mutex_(mutex) {}
  ~WindowsFolderLock() override {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  WindowsFolderLock(const WindowsFolderLock&) = delete;
  WindowsFolderLock& operator=(const WindowsFolderLock&) = delete;

 private:
  HANDLE mutex_;
};

void (*end_cleanup)() = nullptr;
bool end_handler_installed = false;

// Held across a commit; the console's handler thread takes it before it cleans up.
CRITICAL_SECTION& end_hold() {
  static CRITICAL_SECTION* section = [] {
    static CRITICAL_SECTION made;
    InitializeCriticalSection(&made);
    return &made;
  }();
  return *section;
}

BOOL WINAPI end_as_asked(DWORD) {
  EnterCriticalSection(&end_hold());
  if (end_cleanup != nullptr) end_cleanup();
  LeaveCriticalSection(&end_hold());
  return FALSE;  // the next handler, the system's own, ends the process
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

  // A symbolic link needs a privilege to be made on Windows and is followed by every open: the
  // name is taken as it is spelled (a link to an existing file is still told by its identity).
  std::string resolved_path(const std::string& name) override {
    std::error_code error;
    const std::filesystem::path given(utf8_to_wide(name));
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    return wide_to_utf8((error ? given : absolute).lexically_normal().wstring());
  }

  // Names that differ only in case lead to one place, as normal_path says; the links are the
  // system's to follow (see resolved_path).
  std::string place_key(const std::string& name) override { return normal_path(name); }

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

  OpenedForWriting open_for_writing(const std::string& name, Creation creation) override {
    const std::wstring wide = utf8_to_wide(name);
    DWORD disposition = OPEN_ALWAYS;
    if (creation == Creation::OpenExisting) disposition = OPEN_EXISTING;
    if (creation == Creation::CreateNew) disposition = CREATE_NEW;
    // Others may go on reading the file, as on POSIX. CreateFileW never waits: a named pipe with
    // no free instance fails at once (ERROR_PIPE_BUSY), one with no server is not found.
    // A new file may also be removed while open (a request to end removes a temporary file from
    // the console's handler thread while it is being written): gone once its handle closes.
    const DWORD share =
        creation == Creation::CreateNew ? FILE_SHARE_READ | FILE_SHARE_DELETE : FILE_SHARE_READ;
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, share, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!valid(file)) {
      const DWORD error = GetLastError();
      // A directory does not open without FILE_FLAG_BACKUP_SEMANTICS: access denied, which is
      // told as what it is.
      const DWORD attributes = GetFileAttributesW(wide.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {nullptr, {EISDIR}};
      }
      return {nullptr, {error_number_of(error)}};
    }
    return {std::make_unique<WindowsWritableFile>(file), {}};
  }

  // The standard handles have no second name in the file system here (CON and CONOUT$ are
  // devices, written as they are).
  OpenedForWriting open_inherited_descriptor(const std::string&) override { return {nullptr, {}}; }

  FileKind file_kind(const std::string& name) override {
    const std::wstring wide = utf8_to_wide(name);
    // The device namespace (\\.\pipe\..., \\.\COM1) holds no files on a disc, and opening a
    // pipe there to look would connect to its server.
    if (wide.starts_with(L"\\\\.\\")) return FileKind::Other;
    // A device (NUL, CON, under Wine a Linux device) tells what it is once open.
    const HANDLE handle = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (valid(handle)) {
      const DWORD type = GetFileType(handle);
      const bool folder = is_directory(handle);
      CloseHandle(handle);
      if (type != FILE_TYPE_DISK) return FileKind::Other;
      return folder ? FileKind::Directory : FileKind::Regular;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return FileKind::Missing;
    // There, but not to be opened even to look (held by another program): its attributes tell.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Directory : FileKind::Regular;
  }

  std::string path_beside(const std::string& path, const std::string& file_name) override {
    const std::filesystem::path folder = std::filesystem::path(utf8_to_wide(path)).parent_path();
    return wide_to_utf8((folder / utf8_to_wide(file_name)).wstring());
  }

  FileStatus rename_file(const std::string& from, const std::string& to) override {
    if (!MoveFileExW(utf8_to_wide(from).c_str(), utf8_to_wide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING)) {
      return {error_number_of(GetLastError())};
    }
    return {};
  }

  FileStatus remove_file(const std::string& name) override {
    if (!DeleteFileW(utf8_to_wide(name).c_str())) return {error_number_of(GetLastError())};
    return {};
  }

  FileStatus link_file(const std::string& name, const std::string& link) override {
    if (!CreateHardLinkW(utf8_to_wide(link).c_str(), utf8_to_wide(name).c_str(), nullptr)) {
      return {error_number_of(GetLastError())};
    }
    return {};
  }

  // A named mutex of the session, named after the folder's identity: every run of the tools that
  // locks one folder meets the same mutex, whatever name it gives the folder.
  std::unique_ptr<FolderLock> lock_folder(const std::string& folder) override {
    const std::optional<FileIdentity> identity = identify_file(folder);
    if (!identity) return nullptr;
    const std::wstring name = L"cellcheck-folder-" + std::to_wstring(identity->device) + L"-" +
                              std::to_wstring(identity->inode);
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!valid(mutex)) return nullptr;
    const DWORD waited = WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
      CloseHandle(mutex);
      return nullptr;
    }
    return std::make_unique<WindowsFolderLock>(mutex);
  }

  // A console's Ctrl+C, Ctrl+Break and closing reach the process on a thread of their own: the
  // cleanup runs there, waiting while the requests are held, and the process then ends as it would
  // have. TerminateProcess, like SIGKILL, cannot be met.
  void on_end_request(void (*cleanup)()) override {
    end_cleanup = cleanup;
    if (!end_handler_installed) end_handler_installed = SetConsoleCtrlHandler(end_as_asked, TRUE);
  }
  void hold_end_requests() override { EnterCriticalSection(&end_hold()); }
  void release_end_requests() override { LeaveCriticalSection(&end_hold()); }

  void test_stop_point(const char*) override {}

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

  std::optional<FileIdentity> console_file() override {
    prepare_console();
    if (console_.is_console || GetFileType(console_.handle) != FILE_TYPE_DISK) return std::nullopt;
    return identity_of(console_.handle);
  }

  void write_standard_error(std::string_view bytes) override {
    (void)write_all(GetStdHandle(STD_ERROR_HANDLE), bytes);
  }

  void sound_tone(int hertz, int milliseconds) override {
    // Made, and waited for, only where a console sounds it: a run with no console (a testing
    // system's) does not wait for a tone nobody hears. Beep returns when the tone has ended;
    // where it returns sooner (no speaker, or a system that only rings the console's bell), the
    // rest of the wait is kept all the same.
    prepare_console();
    if (!console_.is_console) return;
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
