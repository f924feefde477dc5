// Start-up and shutdown.
#pragma once

#include <memory>
#include <string>

#include "term/pty.h"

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

// True when the environment names a display or a platform for the toolkit:
// without one it stops the program before anything could run.
bool display_named();

// The user's shell started before the toolkit connects to the display (after
// read_environment()): it reads its start-up files while the toolkit sets
// itself up, and its first prompt is on the screen with the window's first
// frame. It is started as start() would start it, with the status file it
// chooses and the two settings its start-up files depend on read from the
// setup file (settings/setup_file.h). start() takes it when the setup it
// loads agrees; otherwise it hangs this one up and starts its own.
class EarlyShell {
public:
    EarlyShell();
    ~EarlyShell();
    EarlyShell(const EarlyShell&) = delete;
    EarlyShell& operator=(const EarlyShell&) = delete;

    bool started() const { return pty_ != nullptr; }
    pid_t pid() const { return pty_ ? pty_->pid() : -1; }
    // The status file it chose, which start() keeps ("" when none was free).
    const std::string& status_file() const { return status_file_; }
    // Started as start() would start it with these values.
    bool started_with(bool status, bool clearcase, const std::string& status_file) const {
        return started() && status == status_ && clearcase == clearcase_ &&
               status_file == status_file_;
    }
    bool in_files() const { return in_files_; }  // the shell reads our start-up files
    const term::ShellLaunch& how() const { return how_; }
    // The pty with the shell in it, once.
    std::unique_ptr<term::Pty> take() { return std::move(pty_); }
    // Hangs the shell up and reaps it.
    void discard() { pty_.reset(); }

private:
    std::unique_ptr<term::Pty> pty_;
    term::ShellLaunch how_;
    bool status_ = true, clearcase_ = false, in_files_ = false;
    std::string status_file_;
};

// Everything from creating the windows to installing the shell hook, with the
// toolkit already initialised (argv without the toolkit's own options). A
// shell `early` started is the pane's, when it was started as this would.
void start(int argc, const char* const* argv, EarlyShell* early = nullptr);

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
