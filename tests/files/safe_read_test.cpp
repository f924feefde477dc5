// Opening data files for reading: which files are obeyed, and the lock that
// instances sharing a data file take on the file itself.
#include "files/safe_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "files/file_lock.h"
#include "files/safe_file.h"
#include "support/child_process.h"
#include "support/temp_files.h"

using plexa::FileLinks;
using plexa::FileLock;
using plexa::FileTrust;
using plexa::SafeRead;
using plexa_test::TempDir;

namespace {

std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename());
    return out;
}

std::string first_line(const SafeRead& in) {
    char buf[64] = {};
    return in && std::fgets(buf, sizeof buf, in.get()) ? buf : "";
}

// Each row makes "f" in a fresh directory; the columns say what each way of
// opening it answers: "" read, else the refusal after the path.
TEST(SafeRead, WhoseFilesAreObeyed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
    const uid_t other = plexa_test::unprivileged_uid();
    const gid_t other_group = plexa_test::unprivileged_gid();
    auto file = [](const std::string& p, uid_t uid, gid_t gid, mode_t mode) {
        plexa_test::write_file(p, "line\n");
        ASSERT_EQ(chown(p.c_str(), uid, gid), 0);
        ASSERT_EQ(chmod(p.c_str(), mode), 0);
    };
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char *any, *own, *no_link;
    } cases[] = {
        {"own, private", [&](const std::string& p) { file(p, 0, 0, 0600); }, "", "", ""},
        {"own, readable", [&](const std::string& p) { file(p, 0, 0, 0644); }, "", "", ""},
        // A group of the owner alone, as a umask of 002 gives.
        {"own, own group may write", [&](const std::string& p) { file(p, 0, 0, 0664); }, "", "",
         ""},
        {"own, another group may write",
         [&](const std::string& p) { file(p, 0, other_group, 0664); }, "",
         " is writable by group or others", ""},
        {"own, others may write", [&](const std::string& p) { file(p, 0, 0, 0646); }, "",
         " is writable by group or others", ""},
        {"another user's", [&](const std::string& p) { file(p, other, other_group, 0644); }, "",
         " is owned by another user", ""},
        {"own link to own file",
         [&](const std::string& p) {
             file(p + ".real", 0, 0, 0644);
             ASSERT_EQ(symlink((p + ".real").c_str(), p.c_str()), 0);
         },
         "", "", " is a symbolic link"},
        {"another user's link to own file",
         [&](const std::string& p) {
             file(p + ".real", 0, 0, 0644);
             ASSERT_EQ(symlink((p + ".real").c_str(), p.c_str()), 0);
             ASSERT_EQ(lchown(p.c_str(), other, other_group), 0);
         },
         "", " is a link owned by another user", " is a symbolic link"},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         " is not a regular file", " is not a regular file", " is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const std::string p = d.file("f");
        c.make(p);
        auto said = [&](const char* suffix) { return *suffix ? p + suffix : std::string(); };
        const SafeRead any(p), own(p, FileTrust::Own),
            no_link(p, FileTrust::Any, FileLinks::Refuse);
        EXPECT_EQ(any.refusal(), said(c.any));
        EXPECT_EQ(own.refusal(), said(c.own));
        EXPECT_EQ(no_link.refusal(), said(c.no_link));
        EXPECT_EQ(first_line(any), *c.any ? "" : "line\n");
        EXPECT_EQ(first_line(own), *c.own ? "" : "line\n");
        // The lock of a file about to be rewritten asks the same.
        const FileLock lock(p, FileTrust::Own);
        EXPECT_EQ(lock.refusal(), said(c.own));
        EXPECT_EQ(lock.locked(), !*c.own);
    }
}

// The lock is on the data file itself: a missing file is made to be locked
// and removed again when nothing was written, and an old lock file of an
// earlier version beside it goes.
TEST(FileLock, LeavesNothingBehind) {
    TempDir d;
    const std::string p = d.file("data");
    {
        FileLock lock(p);
        ASSERT_TRUE(lock.locked());
        EXPECT_TRUE(plexa_test::file_exists(p));
    }
    EXPECT_EQ(entries(d.path()), std::set<std::string>{});
    {
        FileLock lock(p);
        ASSERT_EQ(write(lock.fd(), "kept\n", 5), 5);
    }
    EXPECT_EQ(d.read("data"), "kept\n");
    d.write("data.lock", "");
    d.write("other.lock", "");
    { FileLock lock(p); }
    EXPECT_EQ(entries(d.path()), (std::set<std::string>{"data", "other.lock"}));
    EXPECT_EQ(d.read("data"), "kept\n");
}

// A waiter whose file is renamed over while it waits locks the new one: the
// one the next save must merge with.
TEST(FileLock, AWaiterLocksTheFileThatReplacedTheOne) {
    TempDir d;
    const std::string p = d.file("data");
    d.write("data", "old\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    auto held = std::make_unique<FileLock>(p);
    ASSERT_TRUE(held->locked());
    const pid_t waiter = fork();
    ASSERT_GE(waiter, 0);
    if (waiter == 0) {
        if (write(ready[1], "r", 1) != 1) _exit(2);
        FileLock lock(p);
        struct stat mine, named;
        const bool current = lock.locked() && fstat(lock.fd(), &mine) == 0 &&
                             stat(p.c_str(), &named) == 0 && mine.st_ino == named.st_ino;
        char buf[8] = {};
        const bool new_text =
            pread(lock.fd(), buf, sizeof buf - 1, 0) == 4 && std::string(buf) == "new\n";
        _exit(current && new_text ? 0 : 1);
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_TRUE(plexa::write_file_safely(p, "new\n"));
    held.reset();
    int status = 0;
    ASSERT_EQ(waitpid(waiter, &status, 0), waiter);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
