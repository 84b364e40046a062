// FakePlatform: an in-memory platform for tests, with files, fault switches, a console
// transcript, a tone log and an exit that throws, so one test sees a whole report. Like every
// platform it only records what it is given: the console's rules are applied above it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/platform/platform.h"
#include "framework/report/report.h"

namespace checker {

// Thrown by FakePlatform::exit_process in place of ending the process.
struct ProcessExit {
  int code;
};

struct FakeFile {
  FakeFile(std::string contents = {}, std::optional<std::size_t> fail_at = std::nullopt,
           std::size_t per_read = static_cast<std::size_t>(-1))  // NOLINT: implicit from bytes
      : bytes(std::move(contents)), fail_read_at(fail_at), bytes_per_read(per_read) {}

  std::string bytes;
  // The read that would deliver the byte at this offset fails instead.
  std::optional<std::size_t> fail_read_at;
  // At most this many bytes per read, to put block edges inside tokens.
  std::size_t bytes_per_read;
};

// A fault of every file opened for writing: its open, a write (after half the bytes), its cut, or
// its close (a failed close loses what was written, as a network file system's does); every new
// file's name taken already (EEXIST); a fault of every rename or removal; or a lock the file
// system does not have (ENOLCK).
enum class WriteFault { None, Create, Write, Truncate, Close, NameTaken, Rename, Remove, Lock };

class FakePlatform final : public Platform {
 public:
  // Installs itself and starts a new run, with no delivery installed: a test's run reports through
  // the protocol it starts or a delivery it installs (testing/kept_report.h keeps the report). The
  // destructor starts a new run again and puts back the platform and the delivery it found.
  FakePlatform();
  ~FakePlatform() override;
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  std::vector<std::string> args;
  std::map<std::string, FakeFile> files;
  // Other names of a file (a symbolic or hard link, another spelling): each leads to the name it
  // maps to, which may be another link, or no file at all (a dangling link).
  std::map<std::string, std::string> links;
  // Names whose open fails for this reason even where a file exists.
  std::map<std::string, OpenFailure> open_faults;
  // What open_standard_input reads: it fails as Closed when this is empty (a standard input
  // closed when the process started), and for `standard_input_fault` when that is set.
  std::optional<FakeFile> standard_input;
  std::optional<OpenFailure> standard_input_fault;
  WriteFault write_fault = WriteFault::None;
  // Names whose open for writing fails with this error number, whatever is there.
  std::map<std::string, int> write_open_errors;
  // Names that lead to a device (or a pipe): written in place, never cut, keeping every byte.
  std::map<std::string, std::string> devices;
  // Names of folders: a folder cannot be opened for writing.
  std::set<std::string> folders;
  std::uint64_t key = 0x0123456789ABCDEFULL;  // what random_key gives
  // Names to which a rename fails with this error number (EBUSY for a bind mount, say).
  std::map<std::string, int> rename_errors;
  // Whether a second name can be given to a file (link_file); EPERM where not.
  bool hard_links = true;
  // Whether a folder can be locked; the locks taken and given back, in order ("lock F",
  // "unlock F").
  bool folder_locks = true;
  std::vector<std::string> lock_log;
  // What on_end_request installed, and whether requests to end are held now.
  void (*end_cleanup)() = nullptr;
  bool end_requests_held = false;
  // Run at each test_stop_point, with its name.
  std::function<void(const std::string&)> at_stop_point;

  // The regular files that writes made or changed, by name, with their bytes now.
  std::map<std::string, std::string> written;
  // The names of the files whose lock a writer took.
  std::set<std::string> locked;
  // How many readers were open at each open for writing, in order.
  std::vector<int> readers_open_at_each_write;
  // Console bytes with "[N]" where the colour was set to N, and the line end as "\n".
  std::string console;
  // The name of the file the console writes to, where it is a file (standard error redirected).
  std::optional<std::string> console_file_name;
  // What write_standard_error was given, as given.
  std::string standard_error;
  std::vector<std::pair<int, int>> tones;
  // Readers open now: the streams close theirs before most exits.
  int open_readers = 0;

  std::span<const std::string> arguments() const override { return args; }
  std::string display_name(const std::string& name) override { return name; }
  Opened open_for_reading(const std::string& name) override;
  Opened open_standard_input() override;
  std::optional<FileIdentity> identify_file(const std::string& name) override;
  std::string normal_path(const std::string& name) override;
  // The name that `links` lead to, in normal form but relative, as `files` and `written` know it.
  std::string resolved_path(const std::string& name) override;
  std::string place_key(const std::string& name) override { return resolved_path(name); }
  std::uint64_t random_key() override { return key; }
  OpenedForWriting open_for_writing(const std::string& name, Creation creation) override;
  // No name here is another name of a descriptor.
  OpenedForWriting open_inherited_descriptor(const std::string&) override { return {nullptr, {}}; }
  FileKind file_kind(const std::string& name) override;
  // The folder part of `path` and `file_name`, as the names here are spelled ("fb/x" for "fb/y").
  std::string path_beside(const std::string& path, const std::string& file_name) override;
  FileStatus rename_file(const std::string& from, const std::string& to) override;
  FileStatus remove_file(const std::string& name) override;
  FileStatus link_file(const std::string& name, const std::string& link) override;
  std::unique_ptr<FolderLock> lock_folder(const std::string& folder) override;
  void on_end_request(void (*cleanup)()) override { end_cleanup = cleanup; }
  void hold_end_requests() override { end_requests_held = true; }
  void release_end_requests() override { end_requests_held = false; }
  void test_stop_point(const char* point) override {
    if (at_stop_point) at_stop_point(point);
  }
  void prepare_console() override {}
  void set_console_colour(int palette_colour) override {
    console += "[" + std::to_string(palette_colour) + "]";
  }
  void write_console(std::string_view cp866_text) override { console.append(cp866_text); }
  void write_console_line_end() override { console.push_back('\n'); }
  std::optional<FileIdentity> console_file() override {
    if (!console_file_name) return std::nullopt;
    return identify_file(*console_file_name);
  }
  void write_standard_error(std::string_view bytes) override { standard_error.append(bytes); }
  void sound_tone(int hertz, int milliseconds) override { tones.emplace_back(hertz, milliseconds); }
  [[noreturn]] void exit_process(int code) override { throw ProcessExit{code}; }

 private:
  // The name a file is known by in `files` or `written`, after following `links`.
  std::string resolved(const std::string& name) const;
  bool exists(const std::string& resolved_name) const;

  Platform* previous_;
  ReportDelivery delivery_before_;
};

// Runs `body`, which must end the run, and returns the exit code; -1 if it returned instead.
template <typename Body>
int exit_code_of(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const ProcessExit& exit) {
    return exit.code;
  }
  return -1;
}

}  // namespace checker
