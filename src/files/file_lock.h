// An advisory lock that instances of the program sharing a data file take
// around a read-merge-write of it: an exclusive flock on a lock file of its
// own beside the data file ("<path>.lock"), so that renaming a new version
// over the data file never leaves a waiter holding the old one.
#pragma once

#include <string>

namespace plexa {

class FileLock {
public:
    // Waits for the lock on data_path's lock file; locked() says whether it
    // was taken (the lock file may not be creatable: the caller goes on
    // without).
    explicit FileLock(const std::string& data_path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace plexa
