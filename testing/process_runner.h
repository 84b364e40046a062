// Runs a program as a child process, optionally on a pseudo-terminal that is its controlling
// terminal, and collects its exit code, terminal bytes, standard output and standard error.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace checker_test {

struct RunOptions {
  std::vector<std::string> args;
  // A pseudo-terminal becomes the child's controlling terminal; without it the child has none.
  // Another build's program (see run_process) also has it as its standard error.
  bool with_terminal = false;
  // With a terminal: the program runs in a process group of its own that is not the terminal's
  // foreground group, on a terminal set to stop such writers (TOSTOP), as a job started with `&`
  // from a shell after `stty tostop`. A program that writes to the terminal without ignoring
  // SIGTTOU is stopped; the run then ends at once, with exit code -1 and the stop on standard
  // error.
  bool background_process_group = false;
  // The whole environment of the child; TERM names a terminal that shows colour.
  std::vector<std::string> environment = {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin", "TERM=xterm"};
  // Where the child starts; empty keeps the test's own. A path longer than the system takes at
  // once is entered a folder at a time.
  std::string working_directory;
  // What the child reads on standard input: these bytes through a pipe, written by a process of
  // their own as the child reads them, or else the file of this name; /dev/null when neither.
  std::optional<std::string> standard_input_bytes;
  std::string standard_input_file;
  // The file is opened for writing only, as a standard input no program can read.
  bool standard_input_write_only = false;
  // With standard_input_bytes: the pipe is set not to block (O_NONBLOCK), as a testing system may
  // leave it, and the bytes come in two parts, the first after a pause, so that the child finds
  // the pipe empty at first: a reader that takes "no data yet" for an error fails.
  bool standard_input_non_blocking = false;
  // When set, the child's standard output is this file opened for appending, as `>> file` in a
  // shell, and standard_output stays empty.
  std::string standard_output_append_file;
  // With a terminal: the child's standard output and error are the terminal too, as in a shell,
  // so that what it writes there shows in `terminal` (and a background job is stopped for it).
  bool output_on_terminal = false;
  // Standard descriptors (0, 1, 2) the child starts with closed.
  std::vector<int> closed_descriptors;
  // The child's standard output or error is a pipe nobody reads: writing to it fails with EPIPE
  // (or kills a child that leaves SIGPIPE at its default action).
  bool standard_output_broken = false;
  bool standard_error_broken = false;
  // When set, the child may write files of at most this many bytes. A write past it raises
  // SIGXFSZ, which the child starts with ignored (the write fails with EFBIG) unless
  // `file_size_signal_default` leaves it at its default action, which kills the writer.
  long file_size_limit = -1;
  bool file_size_signal_default = false;
  // When set, the child's address space (RLIMIT_AS) and data segment (RLIMIT_DATA) in bytes, and
  // how many descriptors it may hold open (RLIMIT_NOFILE).
  long address_space_limit = -1;
  long data_limit = -1;
  long open_files_limit = -1;
  // Run each time the child stops itself (SIGSTOP, as at a test stop point of the platform), with
  // its process id; the child is continued after it returns. It may signal the child (the signal
  // is then served as the child goes on) or change its files at that very moment.
  std::function<void(int pid)> when_stopped;
  // When set, the child's stack (RLIMIT_STACK) in bytes, placed where the system would place it
  // without the random shift (of up to 8 KiB on x86-64) it otherwise takes, so that the stack a
  // run has is the same in every run.
  long stack_limit = -1;
  // A child still running after this long is killed, with everything it started.
  int timeout_seconds = 60;
};

struct RunResult {
  int exit_code = -1;  // -1 when the child did not exit normally
  int signal = 0;      // the signal that ended the child, if one did
  bool timed_out = false;
  std::string terminal;
  std::string standard_output;
  std::string standard_error;
};

// Runs `program` as a child process. A program of this build (under its build folder) can be
// replaced by the same program of another build, so that the same tests run against it; the
// settings come from the environment of the test:
//   CELLCHECK_PROGRAMS_BUILD  the other build's folder (e.g. build-windows); unset: this build's
//   CELLCHECK_PROGRAM_SUFFIX  added to each program's name there (e.g. .exe)
//   CELLCHECK_LAUNCHER        a program that runs the other build's programs (e.g. the wine64
//                             loader), with the program and its arguments after it
//   CELLCHECK_LAUNCHER_ENV    names of the test's environment variables that the launcher needs
//                             (e.g. WINEPREFIX WINEDEBUG), added to the child's environment
// A replacement that does not exist is an error, never a silent fallback to this build's.
RunResult run_process(const std::string& program, const RunOptions& options);

// Whether the programs under test are this build's own (CELLCHECK_PROGRAMS_BUILD unset). A test
// of a condition only Linux has (resource limits, signals, job control, locales) runs only then.
bool testing_own_programs();

// Under CELLCHECK_KERNELS, which every child inherits: why the children do not run the kernel
// table it names, as `reporting_program --version` shows it on its line "kernels: NAME" (a value
// this processor cannot run falls back to one it can), for a test to skip with; empty where they
// run it or the variable is unset.
std::string kernels_switch_not_honoured(const std::string& reporting_program);

// The whole content of a file, or nothing when it does not exist.
bool read_file(const std::string& path, std::string& bytes);

// The whole content of a file, or "<none>" when it does not exist.
std::string file_or_none(const std::string& path);

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir final {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes `bytes` to the file `name` inside the directory and returns its full path.
  std::string write(const std::string& name, const std::string& bytes) const;
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // The content of the file `name` inside the directory, or "<none>" when it does not exist.
  std::string read(const std::string& name) const { return file_or_none(file(name)); }

 private:
  std::string path_;
};

// Whether this test program was built with AddressSanitizer or UndefinedBehaviorSanitizer, as
// the programs it runs then are: their runtime reserves far more address space and descriptors of
// its own, so tests of those limits cannot apply.
inline bool under_sanitizers() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
  return true;
#endif
#endif
  return false;
}

}  // namespace checker_test
