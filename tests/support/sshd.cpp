/*
 * Runs a private OpenSSH server on the loopback, with its keys, settings and log under dir_. The
 * constructor makes the keys first, because later files quote their public halves, then picks a
 * port, writes the server and client settings around it, forks sshd and polls until it takes a
 * connection. A failed check leaves its reason in why_ and ends the set-up instead of throwing.
 * The destructor stops and reaps the child that pid_ names.
 */
#include "support/sshd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace plexa_test {
namespace {

constexpr const char* kSshd = "/usr/sbin/sshd";

// Gives back the raw status of std::system, so callers compare it with 0 only.
int run_quietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// A port nothing holds now on the loopback (the kernel's choice).
int free_port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    // The port in the address is still 0, which lets the kernel choose; getsockname then reads the
    // choice back. On failure the result stays 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// Connects and hangs up at once without speaking SSH; whatever makes the connection fail counts as
// not up.
bool accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return up;
}

}  // namespace

TestSshd::TestSshd() {
    if (access(kSshd, X_OK) != 0 || run_quietly("command -v ssh-keygen") != 0) {
        why_ = "no OpenSSH server here (scripts/setup.sh installs it)";
        return;
    }
    if (const passwd* pw = getpwuid(geteuid())) user_ = pw->pw_name;
    const std::string d = dir_.path();
    if (run_quietly("ssh-keygen -q -t ed25519 -N '' -f '" + d + "/host_key'") != 0 ||
        run_quietly("ssh-keygen -q -t ed25519 -N '' -f '" + d + "/user_key'") != 0) {
        why_ = "ssh-keygen failed";
        return;
    }
    // sshd started by root separates privileges into this directory.
    if (geteuid() == 0) mkdir("/run/sshd", 0755);
    port_ = free_port();
    dir_.write("authorized_keys", dir_.read("user_key.pub"));
    chmod(dir_.file("authorized_keys").c_str(), 0600);
    dir_.write("known_hosts",
               "[127.0.0.1]:" + std::to_string(port_) + " " + dir_.read("host_key.pub"));
    dir_.write("sshd_config", "Port " + std::to_string(port_) +
                                  "\n"
                                  "ListenAddress 127.0.0.1\n"
                                  "HostKey " +
                                  d + "/host_key\nPidFile " + d +
                                  "/sshd.pid\n"
                                  "AuthorizedKeysFile " +
                                  d +
                                  "/authorized_keys\n"
                                  "PubkeyAuthentication yes\n"
                                  "PasswordAuthentication no\n"
                                  "KbdInteractiveAuthentication no\n"
                                  "PermitRootLogin prohibit-password\n"
                                  "UsePAM no\n"
                                  "StrictModes no\n"
                                  "Subsystem sftp internal-sftp\n");
    dir_.write("ssh_config", std::string("Host ") + kAlias +
                                 "\n"
                                 "  HostName 127.0.0.1\n"
                                 "  Port " +
                                 std::to_string(port_) + "\n  User " + user_ + "\n  IdentityFile " +
                                 d +
                                 "/user_key\n"
                                 "  IdentitiesOnly yes\n"
                                 "  UserKnownHostsFile " +
                                 d +
                                 "/known_hosts\n"
                                 "  StrictHostKeyChecking yes\n"
                                 "  BatchMode yes\n"
                                 "  LogLevel ERROR\n");
    pid_ = fork();
    if (pid_ == 0) {
        const std::string log = d + "/sshd.log";
        // -D keeps sshd in the foreground, so pid_ is the server itself and can be waited for and
        // signalled; -E fills the log read below.
        execl(kSshd, kSshd, "-D", "-f", (d + "/sshd_config").c_str(), "-E", log.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit skips the destructors and exit handlers copied from
        // the parent.
        _exit(127);
    }
    if (pid_ < 0) {
        why_ = "no fork";
        return;
    }
    // Up when it takes a connection; a server that ended says why in its log.
    for (int i = 0; i < 1000 && !accepts(port_); ++i) {
        int status = 0;
        // WNOHANG keeps the poll from blocking while sshd runs. With 1000 rounds of 20 ms, the
        // wait lasts about 20 seconds.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is reaped here, so its number may be reused; -1 keeps the destructor from
            // signalling it.
            pid_ = -1;
            why_ = "sshd ended: " + dir_.read("sshd.log");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // pid_ stays set here, so the destructor still stops a server that runs but does not answer.
    if (!accepts(port_)) why_ = "sshd does not answer on port " + std::to_string(port_);
}

TestSshd::~TestSshd() {
    // kill with 0 or -1 would signal a whole group or every process it may reach.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace plexa_test
