/*
 * Serialises users of a data file through an exclusive flock on a companion file ending in
 * ".lock"; if it cannot be had, fd_ is negative and nothing is held.
 */
#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace plexa {

FileLock::FileLock(const std::string& data_path) {
    std::string path = data_path + ".lock";
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    // A wait interrupted by a signal starts again.
    while (flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        close(fd_);
        fd_ = -1;
        return;
    }
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    flock(fd_, LOCK_UN);
    close(fd_);
}

}  // namespace plexa
