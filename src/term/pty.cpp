#include "term/pty.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace term {

Pty::~Pty() {
    close();
}

Pty::Pty(Pty&& other) noexcept {
    *this = std::move(other);
}

Pty& Pty::operator=(Pty&& other) noexcept {
    if (this == &other) return *this;
    close();
    fd_ = std::exchange(other.fd_, -1);
    pid_ = std::exchange(other.pid_, -1);
    failed_status_ = std::exchange(other.failed_status_, -1);
    queue_ = std::exchange(other.queue_, {});
    queue_off_ = std::exchange(other.queue_off_, 0);
    return *this;
}

// PATH search done here, so that an exec failure names the file tried.
static std::string resolve(const std::string& shell) {
    if (shell.find('/') != std::string::npos) return shell;
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/bin:/usr/bin";
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find(':', i);
        if (j == std::string::npos) j = p.size();
        std::string dir = p.substr(i, j - i);
        std::string cand = (dir.empty() ? "." : dir) + "/" + shell;
        struct stat st;
        if (stat(cand.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(cand.c_str(), X_OK) == 0)
            return cand;
        i = j + 1;
    }
    return shell;
}

namespace {

bool names_utf8(std::string_view locale) {
    std::string lower;
    for (char c : locale) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// The pane reads and sends UTF-8 only. A shell left in an 8-bit locale (no
// locale set at all is "C") takes each byte of a typed "é" for a key of its
// own: readline reads 0xc3 as Meta-C and 0xbc as Meta-<, so letters vanish
// and the line is replaced by the first history entry. Its character type
// is made UTF-8 then; messages, sorting and numbers keep what the user set.
// An LC_ALL the user set is their explicit choice and stays.
void make_ctype_utf8(std::vector<std::string>& env) {
    auto value = [&env](std::string_view name) -> std::string_view {
        for (const std::string& e : env)
            if (e.size() > name.size() && e.compare(0, name.size(), name) == 0 &&
                e[name.size()] == '=')
                return std::string_view(e).substr(name.size() + 1);
        return {};
    };
    if (!value("LC_ALL").empty()) return;
    std::string_view ctype = value("LC_CTYPE");
    if (ctype.empty()) ctype = value("LANG");
    if (names_utf8(ctype)) return;
    std::erase_if(env, [](const std::string& e) { return e.starts_with("LC_CTYPE="); });
    env.emplace_back("LC_CTYPE=C.UTF-8");
}

}  // namespace

bool Pty::start(const std::string& shell, int rows, int cols, std::string* error,
                const ShellLaunch& how) {
    if (shell.empty()) {
        if (error) *error = "no shell given";
        return false;
    }
    std::string base = shell.substr(shell.rfind('/') + 1);
    std::vector<std::string> args{(how.login ? "-" : "") + base};
    args.insert(args.end(), how.args.begin(), how.args.end());
    return run(resolve(shell), std::move(args), rows, cols, error, how.env);
}

bool Pty::start_program(const std::vector<std::string>& argv, int rows, int cols,
                        std::string* error) {
    if (argv.empty() || argv[0].empty()) {
        if (error) *error = "no program given";
        return false;
    }
    return run(resolve(argv[0]), argv, rows, cols, error, {});
}

bool Pty::run(const std::string& path, std::vector<std::string> args, int rows, int cols,
              std::string* error, const std::vector<std::string>& extra_env) {
    if (fd_ >= 0 || pid_ > 0) close();
    // A variable of extra_env replaces the one of the same name.
    auto replaced = [&](std::string_view v) {
        for (const std::string& e : extra_env)
            if (v.substr(0, v.find('=') + 1) == std::string_view(e).substr(0, e.find('=') + 1))
                return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view v(*e);
        if (v.starts_with("TERM=") || v.starts_with("COLUMNS=") || v.starts_with("LINES=") ||
            v.starts_with("COLORTERM=") || replaced(v))
            continue;
        env.emplace_back(v);
    }
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    env.emplace_back("TERM=xterm-256color");
    if (!replaced("COLORTERM=")) env.emplace_back("COLORTERM=truecolor");  // 24-bit SGR colours
    make_ctype_utf8(env);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows > 0 ? rows : 24);
    ws.ws_col = static_cast<unsigned short>(cols > 0 ? cols : 80);
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char slave[64];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, slave, sizeof slave) != 0) {
        if (error) *error = std::strerror(errno);
        if (master >= 0) ::close(master);
        return false;
    }
    // The size and the line modes are the slave's, set through the master
    // before the shell opens it. What the pane sends and shows is UTF-8: the
    // tty's own line editing (a read on the cooked tty) erases a whole
    // character, not its last byte.
    ioctl(master, TIOCSWINSZ, &ws);
    termios modes;
    if (tcgetattr(master, &modes) == 0) {
        modes.c_iflag |= IUTF8;
        tcsetattr(master, TCSANOW, &modes);
    }

    // The shell is started without copying this process (posix_spawn shares
    // the memory until the exec): a session of its own, whose first terminal
    // opened, the slave, becomes its controlling terminal and its stdio.
    // Signal state and descriptors must not leak from the tool.
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t acts;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&acts);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGCHLD, SIGALRM, SIGTSTP, SIGTTIN,
                  SIGTTOU, SIGWINCH, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addopen(&acts, 0, slave, O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&acts, 0, 1);
    posix_spawn_file_actions_adddup2(&acts, 0, 2);
    posix_spawn_file_actions_addclosefrom_np(&acts, 3);
    pid_t pid = -1;
    int err = posix_spawn(&pid, path.c_str(), &acts, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acts);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        // The program could not be run: the pane shows why, as the program's
        // own output, and then ends as a command not found does.
        int tty = open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (tty < 0) {
            if (error) *error = std::strerror(err);
            ::close(master);
            return false;
        }
        const char* why = strerrordesc_np(err);
        std::string text = "plexa: cannot run " + path + ": " + (why ? why : "") + "\r\n";
        ssize_t w = ::write(tty, text.data(), text.size());
        (void)w;
        ::close(tty);
        pid = -1;
        failed_status_ = 127 << 8;
    } else {
        failed_status_ = -1;
    }
    int fl = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, fl | O_NONBLOCK);
    fd_ = master;
    pid_ = pid;
    queue_.clear();
    queue_off_ = 0;
    return true;
}

long Pty::read(char* buf, size_t len) {
    if (fd_ < 0) return -1;
    for (;;) {
        ssize_t n = ::read(fd_, buf, len);
        if (n > 0) return n;
        if (n == 0) return -1;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;  // EIO: every slave descriptor is closed
    }
}

void Pty::write(const char* bytes, size_t len) {
    if (fd_ < 0 || len == 0) return;
    if (queue_.empty()) {
        size_t off = 0;
        while (off < len) {
            ssize_t n = ::write(fd_, bytes + off, len - off);
            if (n > 0) {
                off += static_cast<size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            } else {
                return;  // the child side is gone; the read side reports it
            }
        }
        if (off < len) queue_.assign(bytes + off, len - off);
        return;
    }
    queue_.append(bytes, len);
    flush();
}

bool Pty::flush() {
    while (fd_ >= 0 && queue_off_ < queue_.size()) {
        ssize_t n = ::write(fd_, queue_.data() + queue_off_, queue_.size() - queue_off_);
        if (n > 0) {
            queue_off_ += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            queue_off_ = queue_.size();
        }
    }
    if (queue_off_ >= queue_.size()) {
        queue_.clear();
        queue_off_ = 0;
    } else if (queue_off_ > 65536) {
        queue_.erase(0, queue_off_);
        queue_off_ = 0;
    }
    return queue_.empty();
}

void Pty::set_size(int rows, int cols) {
    if (fd_ < 0) return;
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(fd_, TIOCSWINSZ, &ws);
}

int Pty::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    queue_.clear();
    queue_off_ = 0;
    if (pid_ <= 0) {
        const int failed = failed_status_;
        failed_status_ = -1;
        return failed;
    }
    int status = -1;
    pid_t r;
    while ((r = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r == 0) {
        // Still there: the hang-up reached it, or SIGHUP will; a shell that
        // ignores both is killed after a second.
        kill(pid_, SIGHUP);
        // Looked at every millisecond: a shell ends within a few of them,
        // and quitting should not wait longer than it does.
        for (int i = 0; i < 1000; ++i) {
            r = waitpid(pid_, &status, WNOHANG);
            if (r != 0 && !(r < 0 && errno == EINTR)) break;
            struct timespec ts {
                0, 1000 * 1000
            };
            nanosleep(&ts, nullptr);
        }
        if (r == 0) {
            kill(pid_, SIGKILL);
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    if (r < 0) status = -1;  // reaped elsewhere: nothing to report
    pid_ = -1;
    return status;
}

}  // namespace term
