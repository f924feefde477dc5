#include "files/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace plexa {

namespace {

constexpr std::string_view kTempPrefix = ".plexa-save.";
// Longer than any save takes, also on a slow network file system, so a save
// of an instance whose pid we cannot see (another host, another pid
// namespace) is never taken for a dead one.
constexpr time_t kStaleSeconds = 10 * 60;

void (*g_save_hook)(const std::string&) = nullptr;

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool pwrite_all(int fd, std::string_view data, off_t at) {
    while (!data.empty()) {
        ssize_t n = ::pwrite(fd, data.data(), data.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
        at += n;
    }
    return true;
}

bool read_all(int fd, std::string& out) {
    char buf[65536];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
        at += n;
    }
}

std::string directory_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The pid in one of our temporary names, or 0 for any other name.
pid_t temporary_owner(std::string_view name) {
    if (!name.starts_with(kTempPrefix)) return 0;
    name.remove_prefix(kTempPrefix.size());
    auto dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 9 || name.size() - dot - 1 != 6)
        return 0;
    pid_t pid = 0;
    for (char c : name.substr(0, dot)) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Our own pid counts as gone: saves run one at a time, and this runs before
// the current one makes its file.
bool process_alive(pid_t pid) {
    if (pid == getpid()) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

void remove_stale_temporaries(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const int dfd = ::dirfd(d);
    const time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const pid_t pid = temporary_owner(e->d_name);
        if (pid <= 0) continue;
        struct stat st;
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
        if (now - st.st_mtime < kStaleSeconds || process_alive(pid)) continue;
        ::unlinkat(dfd, e->d_name, 0);
    }
    ::closedir(d);
}

// Errors that mean the directory takes no new entry (or no rename over this
// file) while the file itself may still be writable.
bool directory_refused(int err) {
    return err == EACCES || err == EPERM;
}

bool rewrite_in_place(const std::string& path, std::string_view content) {
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    std::string old;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !read_all(fd, old)) {
        ::close(fd);
        return false;
    }
    const off_t old_size = static_cast<off_t>(old.size());
    bool ok = true;
    if (content.size() > old.size()) {
        // The part past the old end first: if the disk or the quota is full it
        // fails here, before any old byte is gone.
        ok = pwrite_all(fd, content.substr(old.size()), old_size) && ::fsync(fd) == 0;
        if (!ok) {
            (void)!::ftruncate(fd, old_size);
            ::close(fd);
            return false;
        }
    }
    ok = pwrite_all(fd, content.substr(0, std::min(content.size(), old.size())), 0) &&
         ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 && ::fsync(fd) == 0;
    if (!ok) {
        (void)!pwrite_all(fd, old, 0);
        (void)!::ftruncate(fd, old_size);
        (void)!::fsync(fd);
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

// Where a save of path goes: path itself, or the file named by a link of
// the user's own (or root's), so a linked dot file stays a link. A link that
// someone else put in a shared directory would make the save overwrite, or
// create, whatever file of the user's it names. "" and the target (existed
// and st say whether it is there and what it is), or why not.
std::string save_target(const std::string& path, std::string& target, struct stat& st,
                        bool& existed) {
    target = path;
    char resolved[4096];
    ssize_t ln = readlink(path.c_str(), resolved, sizeof resolved - 1);
    if (ln > 0) {
        struct stat link;
        if (::lstat(path.c_str(), &link) != 0 || (link.st_uid != geteuid() && link.st_uid != 0))
            return path + " is a link owned by another user";
        resolved[ln] = 0;
        if (resolved[0] == '/') {
            target = resolved;
        } else {
            auto slash = path.rfind('/');
            target =
                (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + resolved;
        }
    }
    existed = ::stat(target.c_str(), &st) == 0;
    // Never replaced: a FIFO, a directory, a device. Nor made: the missing
    // target of a link (a file would appear wherever the link points).
    if (existed && !S_ISREG(st.st_mode)) return path + " is not a regular file";
    if (!existed && target != path) return path + " is a link to a missing file";
    return "";
}

}  // namespace

std::string save_refusal(const std::string& path) {
    std::string target;
    struct stat st;
    bool existed;
    return save_target(path, target, st, existed);
}

bool write_file_safely(const std::string& path, std::string_view content, mode_t mode_for_new,
                       bool force_mode) {
    std::string target;
    struct stat st;
    bool existed = false;
    if (!save_target(path, target, st, existed).empty()) return false;

    const std::string dir = directory_of(target);
    remove_stale_temporaries(dir);
    std::string tmp = dir + "/" + std::string(kTempPrefix) + std::to_string(getpid()) + ".XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return existed && directory_refused(errno) && rewrite_in_place(target, content);
    bool ok = write_all(fd, content) && fsync(fd) == 0;
    if (ok) {
        mode_t mode;
        if (existed) {
            mode = st.st_mode & 07777;
        } else if (force_mode) {
            mode = mode_for_new;
        } else {
            mode_t um = umask(0);
            umask(um);
            mode = mode_for_new & ~um;
        }
        ok = fchmod(fd, mode) == 0;
        if (existed && geteuid() == 0) (void)!fchown(fd, st.st_uid, st.st_gid);
    }
    if (::close(fd) != 0) ok = false;
    if (ok && g_save_hook) g_save_hook(tmp);
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        // A sticky directory that will not let us replace the file.
        const int err = errno;
        ::unlink(tmp.c_str());
        return existed && directory_refused(err) && rewrite_in_place(target, content);
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

int create_fresh_file(const std::string& path, mode_t mode) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return -1;
        if (::unlink(path.c_str()) != 0) return -1;
    }
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool write_fresh_file(const std::string& path, std::string_view content, mode_t mode,
                      bool to_disk) {
    int fd = create_fresh_file(path, mode);
    if (fd < 0) return false;
    bool ok = write_all(fd, content) && (!to_disk || ::fsync(fd) == 0);
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

void set_save_hook(void (*hook)(const std::string& temporary)) {
    g_save_hook = hook;
}

}  // namespace plexa
