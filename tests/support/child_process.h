// Checks that need what a test running as root cannot have in its own
// process: permission bits that stop it, a /tmp of its own. The body runs in
// a forked child and hands back a string; the parent makes the assertions.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace plexa_test {

// A body's answer that the parent turns into GTEST_SKIP with the reason.
inline const std::string kSkipPrefix = "skip: ";

// The body's result, or kSkipPrefix and a reason, or "child died" when it
// did not come back. The child leaves with _exit, so nothing of the test
// program (its environment, its temporary directories) runs twice.
inline std::string run_in_child(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "child died: no pipe";
    pid_t pid = fork();
    if (pid < 0) return "child died: no fork";
    if (pid == 0) {
        close(fds[0]);
        std::string out = body();
        for (size_t done = 0; done < out.size();) {
            ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child died: " + out;
    return out;
}

// The user a check runs as so that permission bits stop it: "nobody" when
// the tests run as root, else the user running them.
inline uid_t unprivileged_uid() {
    if (geteuid() != 0) return geteuid();
    const passwd* pw = getpwnam("nobody");
    return pw ? pw->pw_uid : 65534;
}
inline gid_t unprivileged_gid() {
    if (geteuid() != 0) return getegid();
    const passwd* pw = getpwnam("nobody");
    return pw ? pw->pw_gid : 65534;
}

// In a child: takes the identity of unprivileged_uid(). "" or why not.
inline std::string become_unprivileged() {
    if (geteuid() != 0) return "";
    gid_t gid = unprivileged_gid();
    if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
        setresuid(unprivileged_uid(), unprivileged_uid(), unprivileged_uid()) != 0)
        return std::string("cannot become nobody: ") + std::strerror(errno);
    return "";
}

// In a child: a mount namespace of its own with an empty tmpfs on dir
// (options as for mount -o, e.g. "mode=1777,size=64k"). "" or why not.
inline std::string mount_private_tmpfs(const std::string& dir, const std::string& options) {
    if (unshare(CLONE_NEWNS) != 0)
        return std::string("no mount namespace: ") + std::strerror(errno);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return "";
}

}  // namespace plexa_test
