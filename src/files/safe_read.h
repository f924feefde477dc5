// Opening the program's data files for reading without ever waiting on one
// and without obeying one that someone else could have put there.
//
// Every data file is opened without blocking (a FIFO or a device never holds
// the program) and looked at once open: only a regular file is read. A file
// that changes what the program runs (the setup file, the menu file, the
// command history) is read only when it is the user's own or root's and
// nobody else may write it, as ssh treats its configuration.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace plexa {

enum class FileTrust {
    Any,  // any regular file the user may read
    // Owned by the user or root; writable by neither group nor others (but a
    // group of the user alone, as a umask of 002 gives with a group per
    // user); reached through no symbolic link of another user's.
    Own,
};

enum class FileLinks {
    Follow,  // a data file the user may keep as a link to elsewhere
    Refuse,  // a file of the program's own at a fixed name
};

// Why a file of this status (fstat's or stat's) must be neither read nor
// replaced, naming it ("PATH is not a regular file", "PATH is owned by
// another user", "PATH is writable by group or others"), or "" when it may.
std::string file_refusal(const std::string& path, const struct stat& st, FileTrust trust);

// Why the name itself is not to be used as trust asks: a symbolic link of
// another user's (for FileTrust::Own), or "".
std::string link_refusal(const std::string& path, FileTrust trust);

// A data file open for reading. Three outcomes: open (get() is the stream);
// not there or not readable (no stream, refused() false: the caller's "not
// found"); there but refused (no stream, refusal() says why, naming the
// file). A link that leads nowhere is "not there".
class SafeRead {
public:
    explicit SafeRead(const std::string& path, FileTrust trust = FileTrust::Any,
                      FileLinks links = FileLinks::Follow);
    ~SafeRead();
    SafeRead(const SafeRead&) = delete;
    SafeRead& operator=(const SafeRead&) = delete;

    std::FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    bool refused() const { return !refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }

private:
    std::FILE* file_ = nullptr;
    std::string refusal_;
};

// A message and the reason after a colon ("Not a valid setup file: PATH is
// not a regular file"), or the message alone when there is none.
std::string with_reason(std::string_view message, const std::string& why);

}  // namespace plexa
