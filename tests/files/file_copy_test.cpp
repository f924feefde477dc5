// Copying a file's contents within the program.
#include "files/file_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_files.h"

using plexa::file_copy;
using plexa_test::TempDir;

namespace {

// The set-id and sticky bits count too, so a copy that kept set-uid would show. A path that cannot
// be read gives 0, which matches none of the modes expected below, so a missing copy fails the
// check.
mode_t mode_of(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(FileCopy, NewFileTakesTheSourceModeLessTheUmask) {
    struct Case {
        mode_t source, mask, expect;
    };
    // The expected mode is the source's rwx bits with the mask's bits cleared: 0755 under 077
    // leaves 0700, and 0777 under 002 leaves 0775.
    const Case cases[] = {
        {0755, 022, 0755}, {0755, 077, 0700},  {0640, 022, 0640},
        {0777, 002, 0775}, {04755, 022, 0755},  // set-id bits are not carried over
    };
    for (const Case& c : cases) {
        TempDir d;
        d.write("src", "#!/bin/sh\necho hi\n");
        // chmod() ignores the umask, so the source has exactly the mode of the row whatever umask
        // the test run started with.
        ASSERT_EQ(chmod(d.file("src").c_str(), c.source), 0);
        mode_t old = umask(c.mask);
        int result = file_copy(d.file("dst"), d.file("src"));
        // The umask belongs to the whole process: it is put back before the checks so that neither
        // the next row's files nor later tests are made under it.
        umask(old);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(mode_of(d.file("dst")), c.expect) << std::oct << c.source << " " << c.mask;
        EXPECT_EQ(d.read("dst"), "#!/bin/sh\necho hi\n");
    }
}

TEST(FileCopy, ContentsAreCopiedWholeAndReplaceALongerTarget) {
    TempDir d;
    d.write("empty", "");
    EXPECT_EQ(file_copy(d.file("empty-copy"), d.file("empty")), 0);
    EXPECT_TRUE(plexa_test::file_exists(d.file("empty-copy")));
    EXPECT_EQ(d.read("empty-copy"), "");

    d.write("short", "short\n");
    // Far longer than the 6 bytes that replace it: a copy that did not cut the target would leave
    // a tail of L's.
    d.write("target", std::string(10000, 'L'));
    ASSERT_EQ(chmod(d.file("target").c_str(), 0600), 0);
    EXPECT_EQ(file_copy(d.file("target"), d.file("short")), 0);
    EXPECT_EQ(d.read("target"), "short\n");
    EXPECT_EQ(mode_of(d.file("target")), 0600u) << "an existing target keeps its mode";

    std::string big;
    // The running numbers make each stretch of the text different, so a block lost, doubled or
    // swapped would show. The NUL before "tail" catches a copy that treats the data as a C string.
    for (int i = 0; big.size() < 300001; ++i) big += std::to_string(i) + (i % 7 ? ' ' : '\n');
    big.push_back('\0');
    big += "tail";
    d.write("big", big);
    EXPECT_EQ(file_copy(d.file("big-copy"), d.file("big")), 0);
    EXPECT_EQ(d.read("big-copy"), big);
}

TEST(FileCopy, Failures) {
    TempDir d;
    d.write("src", "data");
    d.write("dst", "old contents");
    ASSERT_EQ(mkdir(d.file("dir").c_str(), 0755), 0);
    ASSERT_EQ(symlink("src", d.file("link").c_str()), 0);

    // The result names the side that failed: 2 for a source that is missing or no regular file, 1
    // for a target that cannot be written.
    EXPECT_EQ(file_copy(d.file("new"), d.file("missing")), 2);
    EXPECT_FALSE(plexa_test::file_exists(d.file("new")));
    EXPECT_EQ(file_copy(d.file("no/such/dir/dst"), d.file("src")), 1);
    EXPECT_EQ(file_copy(d.file("dst"), d.file("dir")), 2);
    EXPECT_EQ(d.read("dst"), "old contents") << "a directory source leaves the target alone";
    // A FIFO with no writer would block the program, a device never ends.
    ASSERT_EQ(mkfifo(d.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(file_copy(d.file("dst"), d.file("fifo")), 2);
    EXPECT_EQ(file_copy(d.file("dst"), "/dev/zero"), 2);
    EXPECT_EQ(d.read("dst"), "old contents");
    // Nor is a FIFO written to: a copy onto one would wait for a reader.
    EXPECT_EQ(file_copy(d.file("fifo"), d.file("src")), 1);
    EXPECT_EQ(file_copy(d.file("dir"), d.file("src")), 1);
    EXPECT_EQ(file_copy(d.file("src"), d.file("src")), 1);
    // The same file under another name, which comparing the two paths as text would not notice.
    EXPECT_EQ(file_copy(d.file("link"), d.file("src")), 1);
    EXPECT_EQ(d.read("src"), "data") << "copying a file onto itself must not empty it";
}

}  // namespace
