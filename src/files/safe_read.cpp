/*
 * Decides from a file's type, owner and mode bits whether it may be used, and opens it as a stream
 * only if so. The constructor checks the name before opening and the descriptor after, both
 * through file_refusal, with link_refusal judging the name itself. A non-empty refusal string is
 * the verdict against a file; a failed open mostly leaves it empty, meaning "not found".
 */
#include "files/safe_read.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace plexa {

namespace {

bool trusted_owner(uid_t uid) {
    return uid == geteuid() || uid == 0;
}

// A group that holds only its owner: named as the user, with no other
// member listed (the group each user gets of their own).
bool private_group(uid_t owner, gid_t gid) {
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* pwp = nullptr;
    if (getpwuid_r(owner, &pw, buf.data(), buf.size(), &pwp) != 0 || !pwp) return false;
    const std::string user = pw.pw_name;
    group gr{};
    group* grp = nullptr;
    std::vector<char> gbuf(16384);
    if (getgrgid_r(gid, &gr, gbuf.data(), gbuf.size(), &grp) != 0 || !grp) return false;
    if (user != gr.gr_name) return false;
    // The owner may be listed in the group explicitly; any other name makes it shared.
    for (char** m = gr.gr_mem; m && *m; ++m)
        if (user != *m) return false;
    return true;
}

}  // namespace

std::string file_refusal(const std::string& path, const struct stat& st, FileTrust trust) {
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
    if (trust == FileTrust::Any) return "";
    if (!trusted_owner(st.st_uid)) return path + " is owned by another user";
    // With the owner's private group, 0664 passes; 0666 fails whatever the group.
    if ((st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !private_group(st.st_uid, st.st_gid)))
        return path + " is writable by group or others";
    return "";
}

std::string link_refusal(const std::string& path, FileTrust trust) {
    if (trust == FileTrust::Any) return "";
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || trusted_owner(st.st_uid))
        return "";
    return path + " is a link owned by another user";
}

SafeRead::SafeRead(const std::string& path, FileTrust trust, FileLinks links) {
    // Looked at before it is opened too: opening a device may do something.
    struct stat st;
    const int looked =
        links == FileLinks::Refuse ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    // Only lstat can report a link here, since stat follows it.
    if (looked == 0 && S_ISLNK(st.st_mode)) {
        refusal_ = path + " is a symbolic link";
        return;
    }
    if (looked == 0 && !S_ISREG(st.st_mode)) {
        refusal_ = file_refusal(path, st, trust);
        return;
    }
    // O_NONBLOCK keeps a FIFO swapped in after the first look from hanging the open.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == FileLinks::Refuse) flags |= O_NOFOLLOW;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ELOOP && links == FileLinks::Refuse) refusal_ = path + " is a symbolic link";
        return;
    }
    // The name may have changed since the first look, so the verdict rests on the descriptor
    // actually held.
    if (::fstat(fd, &st) != 0) {
        refusal_ = path + ": " + std::strerror(errno);
    } else {
        refusal_ = file_refusal(path, st, trust);
        if (refusal_.empty()) refusal_ = link_refusal(path, trust);
    }
    if (refusal_.empty()) file_ = ::fdopen(fd, "r");
    // Covers a refusal and a failed fdopen alike; otherwise the stream owns fd and the
    // destructor's fclose closes it.
    if (!file_) ::close(fd);
}

SafeRead::~SafeRead() {
    if (file_) std::fclose(file_);
}

std::string with_reason(std::string_view message, const std::string& why) {
    std::string out(message);
    if (!why.empty()) out += ": " + why;
    return out;
}

}  // namespace plexa
