// A login shell in a pseudo-terminal. The master side is non-blocking and
// close-on-exec; writes the pty cannot take at once are queued in order and
// go out on the next flush(), so no typed byte is lost and a full pty never
// blocks the event thread.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace term {

// How a shell is started beyond its path: a login shell by default; extra
// arguments after argv[0], and environment entries ("NAME=value") that
// replace or add to the program's own.
struct ShellLaunch {
    bool login = true;
    std::vector<std::string> args;
    std::vector<std::string> env;
};

class Pty {
public:
    Pty() = default;
    ~Pty();  // hangs up and reaps the child
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    // The child, its pty and what waits to be written pass to another
    // object; this one is left without a child. An object given one closes
    // its own first.
    Pty(Pty&& other) noexcept;
    Pty& operator=(Pty&& other) noexcept;

    // Starts `shell` as a login shell (argv[0] is "-" and its base name) with
    // TERM=xterm-256color, COLORTERM=truecolor and the given window size.
    // The child keeps no descriptor of ours but the pty. On failure returns
    // false and says why in *error.
    bool start(const std::string& shell, int rows, int cols, std::string* error,
               const ShellLaunch& how = {});
    // Starts a program with its arguments (argv[0] looked up on PATH), not as
    // a login shell; the rest as start().
    bool start_program(const std::vector<std::string>& argv, int rows, int cols,
                       std::string* error);

    bool running() const { return fd_ >= 0; }
    pid_t pid() const { return pid_; }
    int fd() const { return fd_; }

    // Reads what is ready: > 0 bytes, 0 nothing now, -1 the child side has
    // closed (the shell ended; call close()).
    long read(char* buf, size_t len);
    // Queues the bytes behind anything pending and writes what the pty takes.
    void write(const char* bytes, size_t len);
    // Writes queued bytes; true when none are left.
    bool flush();
    bool pending() const { return !queue_.empty(); }
    size_t queued() const { return queue_.size() - queue_off_; }

    void set_size(int rows, int cols);

    // Closes the master (the kernel hangs up the terminal), sends SIGHUP and
    // reaps the child, with SIGKILL if it does not go within a short while.
    // Returns the child's wait status, or -1 when there was none.
    int close();

private:
    bool run(const std::string& path, std::vector<std::string> argv, int rows, int cols,
             std::string* error, const std::vector<std::string>& extra_env);
    int fd_ = -1;
    pid_t pid_ = -1;
    int failed_status_ = -1;  // the wait status of a program that could not be run
    std::string queue_;
    size_t queue_off_ = 0;
};

}  // namespace term
