#include "files/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plexa {

namespace {

bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

int file_copy(const std::string& dest, const std::string& source) {
    struct stat src;
    // Only a regular file is copied: opening a FIFO waits for a writer, and
    // a device such as /dev/zero never ends. Opened without waiting, and
    // looked at again once open (the name may have changed meanwhile).
    if (::stat(source.c_str(), &src) != 0 || !S_ISREG(src.st_mode)) return 2;
    // The source is opened before dest is created or truncated, so an
    // unreadable source never costs the old contents of dest.
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return 2;
    if (::fstat(in, &src) != 0 || !S_ISREG(src.st_mode)) {
        ::close(in);
        return 2;
    }
    struct stat dst;
    if (::stat(dest.c_str(), &dst) == 0 &&
        ((dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) || !S_ISREG(dst.st_mode))) {
        // Truncating dest would empty the source; a FIFO or a device as dest
        // would wait for a reader or swallow the copy.
        ::close(in);
        return 1;
    }
    int out = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                     src.st_mode & 0777);
    if (out >= 0 && (::fstat(out, &dst) != 0 || !S_ISREG(dst.st_mode))) {
        ::close(out);
        out = -1;
    }
    if (out < 0) {
        ::close(in);
        return 1;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!write_all(out, buf, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    if (::close(out) != 0) ok = false;
    if (::close(in) != 0) ok = false;
    return ok ? 0 : 2;
}

}  // namespace plexa
