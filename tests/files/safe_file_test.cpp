// Saving data files: in place where the directory takes no new entry, and
// the temporary files of a save that was killed, removed by a later save.
#include "files/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/child_process.h"
#include "support/temp_files.h"

using plexa_test::file_exists;
using plexa_test::read_file;
using plexa_test::TempDir;
using plexa_test::write_file;

namespace {

std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename());
    return out;
}

struct stat stat_of(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// The checks run as a user whom permission bits stop, in a directory that
// user may not write.
TEST(SafeFile, UnwritableDirectoryRewritesAWritableFileInPlace) {
    TempDir t;
    chmod(t.path().c_str(), 0755);
    const std::string dir = t.file("ro");
    const uid_t uid = plexa_test::unprivileged_uid();
    const gid_t gid = plexa_test::unprivileged_gid();
    const struct {
        const char* name;
        const char* old;  // nullptr: no such file
        mode_t mode;
        std::string content;
        bool saved;
    } cases[] = {
        {"grows", "short\n", 0640, std::string(100000, 'g') + "\n", true},
        {"shrinks", "a longer old content\n", 0600, "new\n", true},
        {"empties", "old\n", 0644, "", true},
        {"locked", "keep\n", 0444, "lost\n", false},
        {"missing", nullptr, 0, "never\n", false},
    };
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    for (const auto& c : cases) {
        if (!c.old) continue;
        const std::string path = dir + "/" + c.name;
        write_file(path, c.old);
        ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    }
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);  // also stops a user who owns it
    const std::set<std::string> before = entries(dir);
    ino_t inode[5];
    for (size_t i = 0; i < 5; ++i) inode[i] = stat_of(dir + "/" + cases[i].name).st_ino;

    std::string result = plexa_test::run_in_child([&] {
        std::string why = plexa_test::become_unprivileged();
        if (!why.empty()) return plexa_test::kSkipPrefix + why;
        std::string out;
        for (const auto& c : cases)
            out += plexa::write_file_safely(dir + "/" + c.name, c.content) ? '1' : '0';
        return out;
    });
    if (result.starts_with(plexa_test::kSkipPrefix)) GTEST_SKIP() << result;
    ASSERT_EQ(result.size(), 5u) << result;
    for (size_t i = 0; i < 5; ++i) {
        const auto& c = cases[i];
        const std::string path = dir + "/" + c.name;
        EXPECT_EQ(result[i] == '1', c.saved) << c.name;
        if (!c.old) {
            EXPECT_FALSE(file_exists(path));
            continue;
        }
        EXPECT_EQ(read_file(path), c.saved ? c.content : std::string(c.old)) << c.name;
        const struct stat st = stat_of(path);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
        EXPECT_EQ(st.st_ino, inode[i]) << c.name;
        EXPECT_EQ(st.st_uid, uid) << c.name;
    }
    EXPECT_EQ(entries(dir), before);
}

// On a full disk the room for the longer content cannot be had: the save
// fails with the old content whole and the file at its old length.
TEST(SafeFile, FullDiskInPlaceKeepsTheOldContent) {
    TempDir t;
    chmod(t.path().c_str(), 0755);
    const std::string dir = t.file("fs");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::string path = dir + "/data";
    std::string result = plexa_test::run_in_child([&] {
        std::string why = geteuid() == 0
                              ? plexa_test::mount_private_tmpfs(dir, "size=64k,mode=0755")
                              : "a tmpfs needs root";
        if (!why.empty()) return plexa_test::kSkipPrefix + why;
        write_file(path, "old content\n");
        if (chown(path.c_str(), plexa_test::unprivileged_uid(), plexa_test::unprivileged_gid()))
            return std::string("chown failed");
        int fill = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'f');
        while (write(fill, block.data(), block.size()) > 0) {
        }
        close(fill);
        why = plexa_test::become_unprivileged();
        if (!why.empty()) return plexa_test::kSkipPrefix + why;
        bool saved = plexa::write_file_safely(path, std::string(200000, 'n'));
        return std::string(saved ? "saved " : "failed ") + read_file(path);
    });
    if (result.starts_with(plexa_test::kSkipPrefix)) GTEST_SKIP() << result;
    EXPECT_EQ(result, "failed old content\n");
}

int g_report_fd = -1;

// Tells the test where the temporary file is, then waits to be killed.
void report_and_wait(const std::string& temporary) {
    std::string line = temporary + "\n";
    (void)!write(g_report_fd, line.data(), line.size());
    for (;;) pause();
}

void make_old(const std::string& path) {
    const timespec an_hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, path.c_str(), an_hour_ago, AT_SYMLINK_NOFOLLOW);
}

// A save killed between writing its temporary file and renaming it leaves
// the file behind; the next save into the directory removes it, and only
// what is certainly such a leftover of ours.
TEST(SafeFile, KilledSaveLeftoversGoAtTheNextSave) {
    TempDir t;
    const std::string data = t.file("history");
    write_file(data, "old\n");

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        g_report_fd = fds[1];
        plexa::set_save_hook(report_and_wait);
        plexa::write_file_safely(data, "new\n");
        _exit(1);
    }
    close(fds[1]);
    std::string left;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') left += c;
    close(fds[0]);
    kill(child, SIGKILL);
    int status;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(file_exists(left)) << left;
    EXPECT_EQ(read_file(left), "new\n");
    EXPECT_EQ(read_file(data), "old\n");
    const std::string dead = std::to_string(child);
    EXPECT_EQ(left.substr(t.path().size() + 1, 13 + dead.size()), ".plexa-save." + dead + ".");

    const bool can_chown = geteuid() == 0;
    const struct {
        std::string name;
        bool old, foreign, removed;
    } cases[] = {
        {left.substr(t.path().size() + 1), true, false, true},
        {".plexa-save." + std::to_string(getpid()) + ".ownpid", true, false, true},
        {".plexa-save." + dead + ".recent", false, false, false},  // may be a save in progress
        {".plexa-save.1.alive1", true, false, false},
        {".plexa-save." + dead + ".theirs", true, true, false},
        {"history.AbCdEf", true, false, false},
        {".plexa-save.x" + dead + ".notpid", true, false, false},
    };
    for (const auto& k : cases) {
        if (k.foreign && !can_chown) continue;
        const std::string path = t.file(k.name);
        if (!file_exists(path)) write_file(path, "left\n");
        if (k.foreign) {
            ASSERT_EQ(chown(path.c_str(), plexa_test::unprivileged_uid(), 0), 0);
        }
        if (k.old) make_old(path);
    }
    ASSERT_TRUE(plexa::write_file_safely(data, "again\n"));
    EXPECT_EQ(read_file(data), "again\n");
    for (const auto& k : cases) {
        if (k.foreign && !can_chown) continue;
        EXPECT_EQ(file_exists(t.file(k.name)), !k.removed) << k.name;
    }
}

// The fixed files in /tmp: written only when made anew, never through what
// was there.
TEST(SafeFile, FreshFileReplacesOnlyWhatItMayRemove) {
    TempDir t;
    const std::string path = t.file("print.txt");
    write_file(t.file("victim"), "precious");
    ASSERT_EQ(symlink(t.file("victim").c_str(), path.c_str()), 0);
    ASSERT_TRUE(plexa::write_fresh_file(path, "to print\n"));
    EXPECT_EQ(read_file(t.file("victim")), "precious");
    EXPECT_TRUE(S_ISREG(stat_of(path).st_mode));
    EXPECT_EQ(stat_of(path).st_mode & 0777, 0600u);
    EXPECT_EQ(read_file(path), "to print\n");

    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_FALSE(plexa::write_fresh_file(path, "x"));
    EXPECT_TRUE(S_ISDIR(stat_of(path).st_mode));
}

}  // namespace
