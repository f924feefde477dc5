#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plexa {

namespace {

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Earlier versions locked an empty "<path>.lock" beside the data file;
// the lock is on the file itself now, so one of those is only clutter.
void remove_old_lock_file(const std::string& data_path) {
    const std::string old = data_path + ".lock";
    struct stat st;
    if (::lstat(old.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
        st.st_uid == geteuid())
        ::unlink(old.c_str());
}

int open_existing(const std::string& path) {
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | kFlags);
    return fd;
}

}  // namespace

FileLock::FileLock(const std::string& data_path, FileTrust trust) : path_(data_path) {
    take(data_path, trust);
    if (locked()) remove_old_lock_file(data_path);
}

void FileLock::take(const std::string& path, FileTrust trust) {
    // Each turn either locks the file the name gives, gives up, or finds the
    // name changed meanwhile (another instance's save) and looks again.
    for (int turn = 0; turn < 100; ++turn) {
        struct stat st;
        int fd = -1;
        bool created = false;
        if (::stat(path.c_str(), &st) == 0) {
            refusal_ = file_refusal(path, st, trust);
            if (refusal_.empty()) refusal_ = link_refusal(path, trust);
            if (refused()) return;
            fd = open_existing(path);
            if (fd < 0 && errno == ENOENT) continue;
        } else if (errno == ENOENT) {
            if (::lstat(path.c_str(), &st) == 0) {
                if (!S_ISLNK(st.st_mode)) continue;
                // Saving would make a file wherever the link points.
                refusal_ = path + " is a link to a missing file";
                return;
            }
            fd = ::open(path.c_str(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST) continue;
            created = fd >= 0;
        }
        if (fd < 0) return;  // not to be opened: the caller goes on without
        struct stat got;
        if (::fstat(fd, &got) != 0 || !(refusal_ = file_refusal(path, got, trust)).empty()) {
            ::close(fd);
            return;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat now;
        if (locked == 0 && ::stat(path.c_str(), &now) == 0 && same_file(now, got)) {
            fd_ = fd;
            created_ = created;
            return;
        }
        ::close(fd);
        if (locked != 0) return;
    }
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    struct stat mine, named;
    if (created_ && ::fstat(fd_, &mine) == 0 && mine.st_size == 0 &&
        ::stat(path_.c_str(), &named) == 0 && same_file(mine, named))
        ::unlink(path_.c_str());
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace plexa
