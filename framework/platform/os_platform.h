// The operating system's platform, for a program's entry. One implementation file per system,
// chosen by the build (posix_platform.cc on Linux); nothing here names the system.
#pragma once

namespace checker {

// Builds the system's platform from the program's command line and installs it. It is never
// destroyed, so it still serves while the process ends.
void install_os_platform(int argc, char** argv);

}  // namespace checker
