/*
 * Replaces a file's content by rename, or opens a new file for the caller to fill. In
 * write_file_safely one flag, ok, carries the result through writing, mode change and close, and
 * the rename happens only while it holds. create_fresh_file works apart from that path and hands
 * its caller an open descriptor to close.
 */
#include "ui/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ui {

static bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked: if 4 of 10 are taken, the next pass offers the
        // other 6.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool write_file_safely(const std::string& path, std::string_view content, mode_t mode_for_new,
                       bool force_mode) {
    // Write through a link to its target, so a linked dot file stays a link.
    std::string target = path;
    char resolved[4096];
    ssize_t ln = readlink(path.c_str(), resolved, sizeof resolved - 1);
    if (ln > 0) {
        resolved[ln] = 0;
        if (resolved[0] == '/') {
            target = resolved;
        } else {
            // A relative link counts from the link's own directory: /a/rc pointing to b/rc gives
            // /a/b/rc.
            auto slash = path.rfind('/');
            target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                     resolved;
        }
    }
    struct stat st;
    bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) return false;

    std::string tmp = target + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = write_all(fd, content) && fsync(fd) == 0;
    if (ok) {
        mode_t mode;
        if (existed) {
            mode = st.st_mode & 07777;
        } else if (force_mode) {
            mode = mode_for_new;
        } else {
            // The umask can only be read by setting it, so it is put back at once. 0666 under
            // umask 022 gives 0644.
            mode_t um = umask(0);
            umask(um);
            mode = mode_for_new & ~um;
        }
        ok = fchmod(fd, mode) == 0;
        if (existed && geteuid() == 0) (void)!fchown(fd, st.st_uid, st.st_gid);
    }
    // close can report a late write error, so its result must be known before the rename.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

int create_fresh_file(const std::string& path, mode_t mode) {
    struct stat st;
    // lstat looks at a link itself, so a dangling link is also found and removed.
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return -1;
        if (::unlink(path.c_str()) != 0) return -1;
    }
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

}  // namespace ui
