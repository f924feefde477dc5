// Start-up and shutdown.
#pragma once

#include <string>

namespace plexa {

struct CommandLine {
    int work = 0, closed = 0, label = 0, host = 0;
    std::string directory, label_text, host_name;  // each at most 1023 bytes
};

// Reads the options after the toolkit removed its own. Returns 1 when the
// command line is in error (a value that begins with "-"), 0 otherwise.
int process_commandline(int argc, const char* const* argv, CommandLine& out);

// Records host, home, start-up directory, user, shell, PLEXA_HOME and the
// process id. On a missing value prints the error and returns false: the
// caller exits with status 1 before any window exists.
bool read_environment();

// Everything from creating the windows to installing the shell hook, with the
// toolkit already initialised (argv without the toolkit's own options).
void start(int argc, const char* const* argv);

// Stores the shell hook in "Precmd:" and, with the status display on, types
// it into the shell (bash and ksh also get a banner on the screen).
void install_shell_hook();

// Writes the closing start-up line and runs the event loop; returns the exit
// status.
int run();

// Tears the windows down again (tests start the program more than once).
void destroy_windows();

// The signal (SIGTERM, SIGHUP, SIGINT) that ended the event loop after the
// same clean-up as Quit, or 0: the caller ends the process by it.
int ending_signal();

}  // namespace plexa
