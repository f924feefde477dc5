// The File Status window on real files: labels, the permission grid, and
// changing the mode from the grid.
#include "filelist/file_status.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "filelist_fixture.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_status.h"

using namespace filelist_test;
using namespace plexa;

namespace {

// The tests move permissions and labels between files in a temporary directory and the File Status
// window. GetFileStatus and GetFilePermissions read from the disk into the window, while
// Set_permissions and FilePermissionsSetAll apply the three grid rows to files, which mode_of then
// checks with its own stat. A failed read is reported in the File List Browser's footer, a failed
// change in the status window's own footer. The window is shared state within a test, so grid
// values and labels stay until something sets or clears them.
class Status : public WindowsTest {
protected:
    FileStatus& st() { return W().file_status; }
    // The mask 07777 keeps the set-user-ID, set-group-ID and sticky bits besides the nine
    // permission bits, so a leftover 04000 shows up in a comparison with 0600.
    mode_t mode_of(const std::string& p) {
        struct stat s;
        EXPECT_EQ(stat(p.c_str(), &s), 0);
        return s.st_mode & 07777;
    }
};

TEST_F(Status, GridFromModeAndBack) {
    const struct {
        mode_t mode;
        // The weights run opposite to the octal digits of a mode, where read is 4 and execute is
        // 1. For 0754 the group's 5 is read 1 + execute 4, but the world's 4 (read) becomes 1; in
        // 0041 the world's 1 (execute) becomes 4.
        unsigned owner, group, world;  // Read 1, Write 2, Execute 4
    } cases[] = {{0754, 7, 5, 1}, {0600, 3, 0, 0}, {0041, 0, 1, 4}, {0000, 0, 0, 0}};
    touch(tmp.file("f"));
    for (const auto& c : cases) {
        ASSERT_EQ(chmod(tmp.file("f").c_str(), c.mode), 0);
        ASSERT_TRUE(GetFilePermissions(fl(), tmp.file("f")));
        EXPECT_EQ(st().owner_row.value(), c.owner) << std::oct << c.mode;
        EXPECT_EQ(st().group_row.value(), c.group) << std::oct << c.mode;
        EXPECT_EQ(st().world_row.value(), c.world) << std::oct << c.mode;
        // The way back from the grid must reverse the weights again; every mode in the table fits
        // in nine bits, so equality is exact.
        EXPECT_EQ(permission_mode(st()), c.mode);
    }
    // Clearing first makes sure that the message below comes from the failing call.
    fl().clear_footer();
    EXPECT_FALSE(GetFilePermissions(fl(), tmp.file("gone")));
    EXPECT_EQ(fl().left_footer(), "Illegal file");
    EXPECT_EQ(st().left_footer(), "");
}

TEST_F(Status, SetCurrentChangesTheModeAndClearsSetUserId) {
    touch(tmp.file("prog"));
    ASSERT_EQ(chmod(tmp.file("prog").c_str(), 04755), 0);
    st().file_name.set(tmp.file("prog"));
    // Read 1 + Write 2 gives 3, which with two empty rows stands for 0600.
    st().owner_row.set(3);
    st().group_row.set(0);
    st().world_row.set(0);
    Set_permissions(st());
    EXPECT_EQ(st().left_footer(), "Permissions changed");
    EXPECT_EQ(mode_of(tmp.file("prog")), 0600u);

    ASSERT_EQ(chmod(tmp.file("prog").c_str(), 04755), 0);
    // These rows describe the 0755 the file already has, so the lost 04000 bit is the only
    // difference the change can make.
    st().owner_row.set(7);
    st().group_row.set(5);
    st().world_row.set(5);
    Set_permissions(st());
    EXPECT_EQ(mode_of(tmp.file("prog")), 0755u);

    // The two failures are told apart: a path that does not exist fails in the change itself, an
    // empty name gets its own message.
    st().file_name.set(tmp.file("gone"));
    Set_permissions(st());
    EXPECT_EQ(st().left_footer(), "Couldn't change permissions");
    st().file_name.set("");
    Set_permissions(st());
    EXPECT_EQ(st().left_footer(), "No file selected");
}

TEST_F(Status, LabelsOfTypeSizeOwnerAndTimes) {
    // A sparse file past 4 GiB keeps every byte of its size.
    int fd = open(tmp.file("big").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The size is 5 * 1024^3 + 1. Cut to 32 bits it would read 1073741825, and ftruncate reaches
    // it without writing data.
    ASSERT_EQ(ftruncate(fd, 5368709121LL), 0);
    close(fd);
    struct tm tm = {};
    tm.tm_year = 2007 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 9;
    tm.tm_hour = 14;
    tm.tm_min = 5;
    // With -1 mktime works out daylight saving itself, so 14:05 local time is what the labels
    // should show in any time zone.
    tm.tm_isdst = -1;
    // Index 0 is the access time and index 1 the modification time.
    const struct timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, tmp.file("big").c_str(), times, 0), 0);

    ASSERT_TRUE(GetFileStatus(fl(), tmp.file("big"), "big"));
    EXPECT_EQ(st().name_label.label(), "File name       : big");
    EXPECT_EQ(st().type_label.label(), "File type         : Regular\n");
    EXPECT_EQ(st().size_label.label(), "File size         : 5368709121");
    EXPECT_EQ(st().modified_label.label(), "Last modified  : 2007-03-09  14:05:00");
    EXPECT_EQ(st().accessed_label.label(), "Last accessed  : 2007-03-09  14:05:00");
    // The system sets the status change time itself and utimensat cannot choose it, so just the 17
    // characters of the prefix are compared.
    EXPECT_EQ(st().changed_label.label().substr(0, 17), "Status changed : ");

    make_dir(tmp.file("d"));
    ASSERT_EQ(mkfifo(tmp.file("p").c_str(), 0600), 0);
    // The target is relative to the link's own directory. The link is expected to report the type
    // of what it points to.
    ASSERT_EQ(symlink("d", tmp.file("l").c_str()), 0);
    for (auto [name, type] :
         {std::pair{"d", "Directory\n"}, {"p", "FIFO\n"}, {"l", "Directory\n"}}) {
        ASSERT_TRUE(GetFileStatus(fl(), tmp.file(name), name));
        EXPECT_EQ(st().type_label.label(), std::string("File type         : ") + type);
    }

    // An owner and a group the databases do not know show their numbers.
    if (geteuid() == 0 && chown(tmp.file("big").c_str(), 54321, 54329) == 0) {
        ASSERT_TRUE(GetFileStatus(fl(), tmp.file("big"), "big"));
        EXPECT_EQ(st().owner_label.label(), "File owner      : 54321");
        EXPECT_EQ(st().group_label.label(), "File group      : 54329");
    }
    // Giving the file to root normally needs privileges, so for an ordinary user this block is
    // skipped like the one before.
    if (chown(tmp.file("big").c_str(), 0, 0) == 0) {
        ASSERT_TRUE(GetFileStatus(fl(), tmp.file("big"), "big"));
        EXPECT_EQ(st().owner_label.label(), "File owner      : root (root)");
        EXPECT_EQ(st().group_label.label(), "File group      : root");
    }

    fl().clear_footer();
    EXPECT_FALSE(GetFileStatus(fl(), tmp.file("gone"), "gone"));
    EXPECT_EQ(fl().left_footer(), "Illegal file");
    EXPECT_EQ(st().size_label.label(), "File size         : 5368709121");  // unchanged

    // Clearing keeps each label's fixed prefix and drops the value, and also empties the
    // permission grid.
    ClearFileStatus();
    EXPECT_EQ(st().name_label.label(), "File name       : ");
    EXPECT_EQ(st().size_label.label(), "File size         : ");
    EXPECT_EQ(st().owner_row.value(), 0u);
}

TEST_F(Status, SetSelectedInFileTree) {
    touch(tmp.file("a"));
    touch(tmp.file("b"));
    // Owner 7 is 0700, group 1 is read alone, 0040, and world 0 adds nothing, which gives the 0740
    // expected below.
    st().owner_row.set(7);
    st().group_row.set(1);
    st().world_row.set(0);
    FilePermissionsSetAll(st(), {});
    EXPECT_EQ(st().left_footer(), "No files selected");
    FilePermissionsSetAll(st(), {{true, tmp.file("a"), "a"}, {true, tmp.file("b"), "b"}});
    EXPECT_EQ(st().left_footer(), "Permissions changed");
    EXPECT_EQ(mode_of(tmp.file("a")), 0740u);
    EXPECT_EQ(mode_of(tmp.file("b")), 0740u);
    // A pick whose flag is false has no usable path and ends in the error message, even after a
    // valid pick.
    FilePermissionsSetAll(st(), {{true, tmp.file("a"), "a"}, {false, "", ""}});
    EXPECT_EQ(st().left_footer(), "Illegal file");
    FilePermissionsSetAll(st(), {{true, tmp.file("gone"), "gone"}});
    EXPECT_EQ(st().left_footer(), "Illegal file");
}

}  // namespace
