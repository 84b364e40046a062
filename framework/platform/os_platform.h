// The operating system's platform, for a program's entry. One implementation file per system,
// chosen by the build (linux_platform.cc on Linux); nothing here names the system.
#pragma once

namespace checker {

// The process's standard streams: which of them were closed when it started.
struct StandardStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Readies the process for whatever surroundings started it, before it opens or writes anything:
// the signals by which they could end or stop it are ignored (a write then fails instead, where
// the system has such signals), and a standard stream found closed is noted and, where the system
// would give its number to the next file opened, filled with the null device, so that no file the
// program opens takes its place. Returns what was found closed; later calls return the first
// call's finding. install_os_platform calls it; a program without the platform calls it first.
StandardStreams prepare_process();

// Readies the process (prepare_process), then builds the system's platform from the program's
// command line and installs it. It is never destroyed, so it still serves while the process ends.
void install_os_platform(int argc, char** argv);

}  // namespace checker
