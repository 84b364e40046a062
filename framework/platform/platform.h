// The checker's one seam to the operating system: files, command line, console, speaker, exit.
// A platform only moves bytes; every rule that must hold on every platform (what a terminal may
// be shown, when a colour is written, which files a program may write and how) sits above it, in
// the console module and the writers' room.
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
// one file. A device of 0 is one the system could not tell (no real file system has it).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether `a` and `b` may be one file: equal, or of one index where a device is unknown. A writer
// that wrongly takes a file for one being read only fails its run; one that wrongly takes it for
// another destroys it.
inline bool may_be_one_file(const FileIdentity& a, const FileIdentity& b) {
  return a.inode == b.inode && (a.device == b.device || a.device == 0 || b.device == 0);
}

// What a file operation gave: success, or why it failed as an error number of the C library
// (ENOENT, ENOSPC, EFBIG, ...). Every platform states its failures in those numbers, so that a
// message made above the seam reads alike on every system.
struct [[nodiscard]] FileStatus {
  int error = 0;
  bool ok() const { return error == 0; }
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

// A file open for writing (Platform::open_for_writing), at its start. Destroying it closes it
// when close() was not called; the errors of that are ignored.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // The file it writes, where the system can tell.
  virtual std::optional<FileIdentity> identity() const = 0;
  // True for a file on a disc, which has a length to cut; false for a pipe or a device.
  virtual bool is_regular() const = 0;
  // Keeps the file's first `length` bytes and drops the rest: the last step of writing a file over
  // an older one, after which nothing more is written to it.
  virtual FileStatus truncate(std::uint64_t length) = 0;
  // Takes the file's exclusive lock, which every writer of a report takes before writing it and
  // holds until the close, waiting at most `wait_milliseconds` for a writer that holds it. Ok once
  // held; EWOULDBLOCK when the wait ran out; another error where the file system has no such lock
  // (ENOLCK, EOPNOTSUPP).
  virtual FileStatus lock(int wait_milliseconds) = 0;
  // Writes all of `bytes` after what was written before, retrying short and interrupted writes.
  virtual FileStatus write(std::string_view bytes) = 0;
  // Closes the file, telling a failure that only the close reveals. Nothing is done with the file
  // afterwards.
  virtual FileStatus close() = 0;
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

  // `name` with the symbolic links of its last name followed as far as they lead, a dangling last
  // one too (to the name that a write through it would create), as a name the system opens as
  // that place; empty for a chain of links past the system's limit. On a system that forms no
  // absolute path for it, a relative name stays relative. Names are compared by place_key, not by
  // this.
  virtual std::string resolved_path(const std::string& name) = 0;

  // A key of the place a write to `name` would land on, every link on the way followed (a dangling
  // last one too, through as many links as the system follows in one name): names that lead to
  // one place, existing or not, have equal keys, and the working folder's own path is never
  // formed, so a long one changes nothing. Empty where the system cannot tell (a chain of links
  // past its limit, a folder that is missing or may not be searched).
  virtual std::string place_key(const std::string& name) = 0;

  // 64 random bits from the system, different in every run.
  virtual std::uint64_t random_key() = 0;

  // What open_for_writing does where `name` leads to no file, or to one.
  enum class Creation : std::uint8_t {
    CreateOrOpen,  // creates a regular file where there is none, else opens the one there is
    OpenExisting,  // opens only a file that exists (ENOENT where there is none)
    CreateNew,     // creates a new regular file; EEXIST where the name exists, even as a link
  };
  struct OpenedForWriting {
    std::unique_ptr<WritableFile> file;  // nullptr when the open failed
    FileStatus status;                   // why it failed
  };

  // Opens `name` for writing at its start, without cutting it (whoever writes decides that, once
  // it knows which file opened), and without waiting: a FIFO that no process reads is refused at
  // once (ENXIO). What opened is then written as usual, waiting for a slow reader. A directory is
  // refused (EISDIR).
  virtual OpenedForWriting open_for_writing(const std::string& name, Creation creation) = 0;

  // Where `name` is another name of a descriptor the process inherited (/dev/stdout, /dev/fd/N, a
  // link to one), that descriptor's file for writing as it is, at its own position: its identity
  // tells which file it is, and nothing else about the name is looked at. A file of nullptr and no
  // error for any other name, also where the system has no such names.
  virtual OpenedForWriting open_inherited_descriptor(const std::string& name) = 0;

  // What `name` leads to, links followed: nothing (also for a dangling link), a regular file, a
  // folder, or something else (a pipe, a device).
  enum class FileKind : std::uint8_t { Missing, Regular, Directory, Other };
  virtual FileKind file_kind(const std::string& name) = 0;

  // The name of the file `file_name` in the folder that holds the file `path`.
  virtual std::string path_beside(const std::string& path, const std::string& file_name) = 0;

  // Gives the file `from` the name `to` in the same folder, replacing the file there in one step:
  // whoever opens `to` finds the old file or the new one, never a part.
  virtual FileStatus rename_file(const std::string& from, const std::string& to) = 0;

  // Removes the name `name` of a file (not of a folder).
  virtual FileStatus remove_file(const std::string& name) = 0;

  // Gives the file `name` a second name `link` in the same folder (a hard link); EEXIST where
  // `link` exists, and a failure where the file system has no such links.
  virtual FileStatus link_file(const std::string& name, const std::string& link) = 0;

  // An exclusive lock on a folder, shared with every process that locks it the same way, held
  // until the object is destroyed.
  class FolderLock {
   public:
    virtual ~FolderLock() = default;
  };
  // Locks the folder `folder`, waiting while another process holds it; nullptr where no lock can
  // be had (a file system without locks, a folder that cannot be opened).
  virtual std::unique_ptr<FolderLock> lock_folder(const std::string& folder) = 0;

  // Makes `cleanup` run when the process is asked to end (an interrupt, a hang-up, a termination,
  // the processor time limit), after which it ends as asked; a request the process started
  // ignoring stays ignored. `cleanup` may call only what a signal handler may (remove files by
  // name). Installed once; a later call replaces it.
  virtual void on_end_request(void (*cleanup)()) = 0;
  // Holds such requests back from hold_end_requests() until release_end_requests(): one that
  // arrives in between is served at the release. Not nested.
  virtual void hold_end_requests() = 0;
  virtual void release_end_requests() = 0;

  // A point in a run where a test may stop the process to act at that very moment (the commit of
  // a file, say); in every other run nothing happens.
  virtual void test_stop_point(const char* point) = 0;

  // Readies the console for coloured text, keeping its background. Safe to call more than once.
  virtual void prepare_console() = 0;
  // Shows the following text in a colour of the 16-colour text palette (7 is light grey), where
  // the console can show colour at all.
  virtual void set_console_colour(int palette_colour) = 0;
  // Writes code page 866 text without a line end, converted to what the console shows. The text
  // holds no control bytes: the console module has made it safe.
  virtual void write_console(std::string_view cp866_text) = 0;
  virtual void write_console_line_end() = 0;
  // The file the console writes to where that is a file on a disc (standard error redirected to
  // one, with no terminal); nothing for a terminal, a pipe or a device.
  virtual std::optional<FileIdentity> console_file() = 0;

  // Writes `bytes` as they are to the process's standard error, whatever it is (no console, no
  // conversion): for a protocol whose caller keeps what a program writes there.
  virtual void write_standard_error(std::string_view bytes) = 0;

  // Sounds a tone of `hertz` for `milliseconds`, waits that long, and silences it, where a console
  // sounds it (a terminal's speaker or bell, a Windows console); elsewhere does nothing at once.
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
