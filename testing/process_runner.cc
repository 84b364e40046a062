#include "testing/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/personality.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace checker_test {
namespace {

[[noreturn]] void child_fail(const char* what) {
  const char* message = std::strerror(errno);
  (void)!::write(2, what, std::strlen(what));
  (void)!::write(2, message, std::strlen(message));
  ::_exit(127);
}

// Writes "<what><number>\n" to standard error with async-signal-safe calls only (this runs
// between fork and exec).
void child_report(const char* what, int number) {
  char digits[12];
  std::size_t length = 0;
  for (unsigned value = static_cast<unsigned>(number); length == 0 || value != 0; value /= 10) {
    digits[sizeof digits - 1 - length++] = static_cast<char>('0' + value % 10);
  }
  (void)!::write(2, what, std::strlen(what));
  (void)!::write(2, digits + sizeof digits - length, length);
  (void)!::write(2, "\n", 1);
}

// Called in the session leader that holds the terminal (so its group is the foreground group):
// forks, and returns only in the new process, which leads a process group of its own, in the
// background. The leader waits for it and ends as it did, so its exit code is the run's.
void enter_background_group() {
  const pid_t leader = ::getpid();
  const pid_t program = ::fork();
  if (program < 0) child_fail("fork: ");
  if (program == 0) {
    // A leader killed at the runner's timeout takes the program along.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != leader) ::_exit(127);
    if (::setpgid(0, 0) != 0) child_fail("setpgid: ");
    // What the test runner inherited must not hide the stop: SIGTTOU at its default, unblocked.
    ::signal(SIGTTOU, SIG_DFL);
    sigset_t stop_signal;
    sigemptyset(&stop_signal);
    sigaddset(&stop_signal, SIGTTOU);
    ::sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
    return;
  }
  int status = 0;
  while (::waitpid(program, &status, WUNTRACED) < 0) {
    if (errno != EINTR) child_fail("waitpid: ");
  }
  if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
  // Stopped or killed: said on standard error, and the run ends without an exit code rather than
  // waiting for a timeout.
  if (WIFSTOPPED(status)) child_report("stopped by signal ", WSTOPSIG(status));
  if (WIFSIGNALED(status)) child_report("killed by signal ", WTERMSIG(status));
  ::kill(program, SIGKILL);
  ::kill(leader, SIGKILL);
  ::_exit(127);
}

// Enters the folder `path` (writable, so that it can be cut into its names), a folder at a time
// where it is too long for one chdir; only async-signal-safe calls, as this runs between fork and
// exec.
bool enter_folder(char* path) {
  if (::chdir(path) == 0) return true;
  if (errno != ENAMETOOLONG) return false;
  if (*path == '/' && ::chdir("/") != 0) return false;
  for (char* name = path; *name != '\0';) {
    while (*name == '/') ++name;
    char* end = name;
    while (*end != '\0' && *end != '/') ++end;
    const bool last = *end == '\0';
    *end = '\0';
    if (*name != '\0' && ::chdir(name) != 0) return false;
    if (last) break;
    name = end + 1;
  }
  return true;
}

std::string environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The command line that runs `program` with `args`: this build's program, or the other build's
// through its launcher (see run_process).
std::vector<std::string> command_for(const std::string& program,
                                     const std::vector<std::string>& args) {
  std::vector<std::string> command = {program};
  const std::string other_build = environment_value("CELLCHECK_PROGRAMS_BUILD");
  const std::string own_build = BUILT_PROGRAMS_ROOT;
  if (!other_build.empty() && program.rfind(own_build + "/", 0) == 0) {
    const std::string replacement = other_build + program.substr(own_build.size()) +
                                    environment_value("CELLCHECK_PROGRAM_SUFFIX");
    if (::access(replacement.c_str(), X_OK) != 0 && ::access(replacement.c_str(), R_OK) != 0) {
      throw std::runtime_error("no program " + replacement + " in the build under test");
    }
    command = {replacement};
    const std::string launcher = environment_value("CELLCHECK_LAUNCHER");
    if (!launcher.empty()) command.insert(command.begin(), launcher);
  }
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

// The child's environment: as the options give it, plus what a launcher needs.
std::vector<std::string> environment_for(const RunOptions& options) {
  std::vector<std::string> environment = options.environment;
  // The kernel switch the test runs under reaches every child, so that a table of runs is held
  // under each value; a row that sets it itself keeps its own.
  const std::string kernels = environment_value("CELLCHECK_KERNELS");
  const bool row_sets_kernels = std::any_of(
      environment.begin(), environment.end(),
      [](const std::string& entry) { return entry.rfind("CELLCHECK_KERNELS=", 0) == 0; });
  if (!kernels.empty() && !row_sets_kernels) environment.push_back("CELLCHECK_KERNELS=" + kernels);
  if (testing_own_programs()) return environment;
  std::istringstream names(environment_value("CELLCHECK_LAUNCHER_ENV"));
  for (std::string name; names >> name;) {
    if (const char* value = std::getenv(name.c_str())) environment.push_back(name + "=" + value);
  }
  return environment;
}

}  // namespace

std::string kernels_switch_not_honoured(const std::string& reporting_program) {
  const std::string wanted = environment_value("CELLCHECK_KERNELS");
  if (wanted.empty()) return "";
  RunOptions options;
  options.args = {"--version"};
  const std::string shown = run_process(reporting_program, options).standard_output;
  const std::string label = "\nkernels: ";
  const std::size_t at = shown.find(label);
  std::string used;
  if (at != std::string::npos) {
    const std::size_t from = at + label.size();
    used = shown.substr(from, shown.find_first_of("\r\n", from) - from);
  }
  if (used == wanted) return "";
  return "CELLCHECK_KERNELS=" + wanted + " is not honoured here: a run uses the " +
         (used.empty() ? std::string("unknown") : used) + " table";
}

bool testing_own_programs() { return environment_value("CELLCHECK_PROGRAMS_BUILD").empty(); }

RunResult run_process(const std::string& program, const RunOptions& options) {
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) throw std::runtime_error("pipe");
  int master = -1;
  int slave = -1;  // held open here so the terminal outlives the child's last write
  std::string slave_name;
  if (options.with_terminal) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
      throw std::runtime_error("pseudo-terminal");
    }
    slave_name = ::ptsname(master);
    slave = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    ::tcgetattr(slave, &settings);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // bytes arrive as written
    if (options.background_process_group) settings.c_lflag |= TOSTOP;
    ::tcsetattr(slave, TCSANOW, &settings);
  }

  std::vector<std::string> argv_strings = command_for(program, options.args);
  std::vector<char*> argv;
  argv.reserve(argv_strings.size() + 1);
  for (std::string& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings = environment_for(options);
  std::vector<char*> envp;
  envp.reserve(env_strings.size() + 1);
  for (std::string& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);

  int in_pipe[2] = {-1, -1};
  if (options.standard_input_bytes && ::pipe(in_pipe) != 0) throw std::runtime_error("pipe");
  // Wine makes a Windows console of a terminal only where a standard output is on it: another
  // build's program gets the terminal as its standard error too (standard output stays a pipe).
  const bool terminal_as_standard_error = options.with_terminal && !testing_own_programs();

  // A copy the child may cut into its names, made before the fork.
  std::string working_directory = options.working_directory;
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::setsid();  // leaves any terminal of the test run behind
    if (options.with_terminal) {
      // Opened anew after setsid, the terminal becomes the child's controlling terminal; the
      // checker reaches it through /dev/tty only.
      const int terminal = ::open(slave_name.c_str(), O_RDWR | O_CLOEXEC);
      if (terminal < 0) child_fail("open terminal: ");
    }
    if (!options.working_directory.empty() && !enter_folder(working_directory.data())) {
      child_fail("chdir: ");
    }
    const int null_fd = ::open("/dev/null", O_RDONLY);
    if (options.standard_input_bytes) {
      ::dup2(in_pipe[0], 0);
    } else if (!options.standard_input_file.empty()) {
      const int in_fd = ::open(options.standard_input_file.c_str(),
                               options.standard_input_write_only ? O_WRONLY : O_RDONLY);
      if (in_fd < 0) child_fail("open standard input: ");
      ::dup2(in_fd, 0);
    } else {
      ::dup2(null_fd, 0);
    }
    if (options.standard_input_bytes && options.standard_input_non_blocking &&
        ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK) != 0) {
      child_fail("fcntl: ");
    }
    ::dup2(out_pipe[1], 1);
    if (!options.standard_output_append_file.empty()) {
      const int out_fd =
          ::open(options.standard_output_append_file.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
      if (out_fd < 0) child_fail("open standard output: ");
      ::dup2(out_fd, 1);
      ::close(out_fd);
    }
    ::dup2(err_pipe[1], 2);
    if (terminal_as_standard_error || (options.with_terminal && options.output_on_terminal)) {
      const int terminal = ::open(slave_name.c_str(), O_RDWR | O_CLOEXEC);
      if (terminal < 0) child_fail("open terminal: ");
      if (options.output_on_terminal) ::dup2(terminal, 1);
      ::dup2(terminal, 2);
    }
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], null_fd}) ::close(fd);
    for (const auto& [broken_fd, broken] : {std::pair{1, options.standard_output_broken},
                                            std::pair{2, options.standard_error_broken}}) {
      if (!broken) continue;
      int ends[2];
      if (::pipe(ends) != 0) child_fail("pipe: ");
      ::dup2(ends[1], broken_fd);
      ::close(ends[0]);
      ::close(ends[1]);
    }
    // Nothing but the three standard descriptors goes on: whatever the test runner left open
    // would count against the child's descriptor limit (the terminal stays controlling).
    ::close_range(3, ~0U, 0);
    for (int fd : options.closed_descriptors) ::close(fd);
    if (options.file_size_limit >= 0) {
      const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                         static_cast<rlim_t>(options.file_size_limit)};
      // An ignored signal stays ignored across exec; a default one must also be unblocked to
      // kill.
      ::signal(SIGXFSZ, options.file_size_signal_default ? SIG_DFL : SIG_IGN);
      sigset_t size_signal;
      sigemptyset(&size_signal);
      sigaddset(&size_signal, SIGXFSZ);
      ::sigprocmask(SIG_UNBLOCK, &size_signal, nullptr);
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) child_fail("setrlimit: ");
    }
    for (const auto& [resource, value] : {std::pair{RLIMIT_AS, options.address_space_limit},
                                          std::pair{RLIMIT_DATA, options.data_limit},
                                          std::pair{RLIMIT_NOFILE, options.open_files_limit},
                                          std::pair{RLIMIT_STACK, options.stack_limit}}) {
      if (value < 0) continue;
      const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
      if (::setrlimit(resource, &limit) != 0) child_fail("setrlimit: ");
    }
    if (options.stack_limit >= 0 && ::personality(ADDR_NO_RANDOMIZE) < 0) {
      child_fail("personality: ");
    }
    if (options.with_terminal && options.background_process_group) enter_background_group();
    ::execve(argv_strings.front().c_str(), argv.data(), envp.data());
    child_fail("execve: ");
  }

  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  pid_t feeder = -1;
  if (options.standard_input_bytes) {
    ::close(in_pipe[0]);
    // A process of its own writes the bytes: a child that stops reading and exits ends it with
    // SIGPIPE, and the runner never blocks on a full pipe.
    feeder = ::fork();
    if (feeder < 0) throw std::runtime_error("fork");
    if (feeder == 0) {
      const std::string& bytes = *options.standard_input_bytes;
      std::size_t first_part = bytes.size();
      if (options.standard_input_non_blocking) {
        // The child meets an empty pipe first, then half the bytes, then the rest.
        ::usleep(200000);
        first_part = bytes.size() / 2;
      }
      for (std::size_t done = 0; done < bytes.size();) {
        if (done == first_part && options.standard_input_non_blocking) ::usleep(100000);
        const std::size_t part_end = done < first_part ? first_part : bytes.size();
        const ssize_t written = ::write(in_pipe[1], bytes.data() + done, part_end - done);
        if (written < 0 && errno != EINTR) ::_exit(1);
        if (written > 0) done += static_cast<std::size_t>(written);
      }
      ::_exit(0);
    }
    ::close(in_pipe[1]);
  }
  RunResult result;
  struct Source {
    int fd;
    std::string* into;
  };
  std::vector<Source> sources = {{out_pipe[0], &result.standard_output},
                                 {err_pipe[0], &result.standard_error}};
  if (master >= 0) sources.push_back({master, &result.terminal});

  // Until both pipes close with the child's end; the terminal stays open meanwhile. A child that
  // outlives its time is killed with its whole process group (it leads one since setsid), and a
  // program in a background group of its own with it.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  int status = 0;
  bool reaped = false;
  while (sources.size() > (master >= 0 ? 1u : 0u)) {
    // A child that stops itself keeps its pipes open: looked for between short polls.
    if (options.when_stopped && !reaped) {
      int seen = 0;
      if (::waitpid(pid, &seen, WUNTRACED | WNOHANG) == pid) {
        if (WIFSTOPPED(seen)) {
          options.when_stopped(pid);
          ::kill(pid, SIGCONT);
        } else {
          status = seen;
          reaped = true;
        }
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Watching for a stop, the wait is cut short; running out of it is then no timeout.
    const bool watching = options.when_stopped && !reaped && left.count() > 5;
    std::vector<pollfd> polled;
    polled.reserve(sources.size());
    for (const Source& s : sources) polled.push_back({s.fd, POLLIN, 0});
    const int ready = left.count() <= 0 ? 0
                                        : ::poll(polled.data(), polled.size(),
                                                 watching ? 5 : static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0 && watching) continue;
    if (ready <= 0) {
      result.timed_out = true;
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);  // in case it had not yet made its group
      break;
    }
    for (std::size_t i = polled.size(); i-- > 0;) {
      if (polled[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(sources[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sources[i].into->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(sources[i].fd);
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  if (!reaped) ::waitpid(pid, &status, 0);
  if (feeder > 0) {
    int feeder_status = 0;
    ::waitpid(feeder, &feeder_status, 0);
  }
  if (master >= 0) {
    // With the last slave descriptor closed, the master hands over what is left, then EIO.
    ::close(slave);
    char buffer[4096];
    for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;) {
      result.terminal.append(buffer, static_cast<std::size_t>(got));
    }
  }
  for (const Source& s : sources) ::close(s.fd);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "cellcheck-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string full = file(name);
  std::ofstream(full, std::ios::binary) << bytes;
  return full;
}

std::string file_or_none(const std::string& path) {
  std::string bytes;
  return read_file(path, bytes) ? bytes : "<none>";
}

bool read_file(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace checker_test
