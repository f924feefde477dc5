// An advisory lock that instances of the program sharing a data file take
// around a read-merge-write of it: an exclusive flock on the data file
// itself, so no lock file is left beside it. A save renames a new version
// over the data file; a waiter that then gets the lock on the old one sees
// that the name has moved on and locks the new file instead.
//
// A missing data file is created empty to be locked, and removed again at
// the end when it is still that empty file (the save failed), so a failed
// save leaves nothing behind.
#pragma once

#include <string>

#include "files/safe_read.h"

namespace plexa {

class FileLock {
public:
    // Waits for the lock on data_path. refused() says that the name is no
    // file to save into (a FIFO, a directory, a device, a link to nothing,
    // or, with FileTrust::Own, a file that is not to be obeyed): the caller
    // must leave it alone. Otherwise locked() says whether the lock was
    // taken; a file that cannot be opened goes on without.
    explicit FileLock(const std::string& data_path, FileTrust trust = FileTrust::Any);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return fd_ >= 0; }
    bool refused() const { return !refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }
    // The locked file, open for reading and writing when the user may write
    // it (else for reading), or -1.
    int fd() const { return fd_; }

private:
    void take(const std::string& path, FileTrust trust);

    std::string path_;
    std::string refusal_;
    int fd_ = -1;
    bool created_ = false;
};

}  // namespace plexa
