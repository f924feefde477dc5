/*
 * Checks both ends of the status file by which the shell tells the program its state. The hook
 * text makes a shell write one tagged line each for prompt, directory, host, user and view; the
 * reader turns such lines into a ShellStatus, from which the summary string is built. Reader cases
 * write files by hand into a temporary directory, while the last test lets real shells run the
 * hook and looks at the file they leave.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/status.h"
#include "support/fixtures.h"
#include "support/shell_runs.h"

using plexa::ShellStatus;

namespace {

// The values in want follow the member order of ShellStatus: prompt, cwd, host, user, view.
struct ReaderCase {
    const char* name;
    const char* file;
    ShellStatus want;
};

TEST(StatusFile, ReaderTable) {
    const std::string long_dir(1500, 'd');
    // Finding the tag and cutting the value are separate steps. In "C:/tmp/P:x" the P: decides the
    // field, yet the value starts after the first colon, the one behind C, so the prompt becomes
    // "/tmp/P:x".
    const ReaderCase cases[] = {
        {"all five lines",
         "P:$ \nC:/home/u/src\nH:box\nU:u\nV:/view/dev\n",
         {"$ ", "/home/u/src", "box", "u", "/view/dev"}},
        {"no C: line leaves the directory empty", "P:% \nH:box\n", {"% ", "", "box", "", ""}},
        {"a directory holding P: is taken as the prompt line",
         "C:/tmp/P:x\n",
         {"/tmp/P:x", "", "", "", ""}},
        {"tags are found anywhere in a line", "xxC:/srv\n", {"", "/srv", "", "", ""}},
        {"an empty value is skipped", "C:/a\nC:\n", {"", "/a", "", "", ""}},
        {"the first colon ends the tag, later colons stay", "C:/a:b\n", {"", "/a:b", "", "", ""}},
        {"a later line of the same tag wins", "C:/a\nC:/b\n", {"", "/b", "", "", ""}},
        {"a line without a newline at the end", "U:me", {"", "", "", "me", ""}},
    };
    plexa_test::TempDir dir;
    for (const auto& c : cases) {
        dir.write("status", c.file);
        // A fresh ShellStatus for each case, so that a value read earlier cannot pass for one this
        // file lacks.
        ShellStatus got;
        ASSERT_TRUE(plexa::read_status_file(dir.file("status"), got)) << c.name;
        EXPECT_EQ(got.prompt, c.want.prompt) << c.name;
        EXPECT_EQ(got.cwd, c.want.cwd) << c.name;
        EXPECT_EQ(got.host, c.want.host) << c.name;
        EXPECT_EQ(got.user, c.want.user) << c.name;
        EXPECT_EQ(got.view, c.want.view) << c.name;
    }
}

TEST(StatusFile, OverlongValuesAreCutToTheirBuffers) {
    plexa_test::TempDir dir;
    std::string big(3000, 'x');
    dir.write("status", "P:" + big + "\nC:/" + big + "\nH:" + big + "\nV:" + big + "\nU:me\n");
    ShellStatus got;
    ASSERT_TRUE(plexa::read_status_file(dir.file("status"), got));
    EXPECT_EQ(got.prompt.size(), 79u);
    EXPECT_EQ(got.host.size(), 79u);
    EXPECT_EQ(got.view.size(), 99u);
    EXPECT_LE(got.cwd.size(), 1023u);
    // The rest of an overlong line is not read as a line of its own.
    EXPECT_EQ(got.user, "me");
}

TEST(StatusFile, ANulEndsItsValueButNotTheNextLine) {
    plexa_test::TempDir dir;
    // The explicit lengths, 19 and 8, carry the bytes behind the first NUL; without them
    // std::string would stop there. In the first file "mpt" is dropped with its line, and C: is
    // still read.
    const std::string files[] = {std::string("P:pro\0mpt\nC:/after\n", 19),
                                 std::string("\0\nC:)\0\0@", 8)};  // found by the fuzzer
    const ShellStatus want[] = {{"pro", "/after", "", "", ""}, {"", ")", "", "", ""}};
    for (int i = 0; i < 2; ++i) {
        dir.write("status", files[i]);
        ShellStatus got;
        ASSERT_TRUE(plexa::read_status_file(dir.file("status"), got));
        EXPECT_EQ(got.prompt, want[i].prompt) << i;
        EXPECT_EQ(got.cwd, want[i].cwd) << i;
    }
}

TEST(StatusFile, MissingFileOrNameIsNotRead) {
    ShellStatus got;
    EXPECT_FALSE(plexa::read_status_file("", got));
    EXPECT_FALSE(plexa::read_status_file("/nonexistent/status", got));
}

TEST(StatusFile, SummaryPiecesInOrder) {
    ShellStatus s{"$", "/x", "box", "me", "/vobs/views/dev_view"};
    // The second argument is a bit mask: 1 adds the view, 2 and 8 host and user, which leaves 4
    // for the PID. The order of the pieces is fixed, and a view path is cut to its last component.
    EXPECT_EQ(plexa::status_summary(s, 0, 42), "");
    EXPECT_EQ(plexa::status_summary(s, 2 | 8, 42), "Host: box   User: me   ");
    EXPECT_EQ(plexa::status_summary(s, 15, 42),
              "Host: box   User: me   PID: 42   View: dev_view   ");
    s.view = "Not_used";
    EXPECT_EQ(plexa::status_summary(s, 1, 42), "View: Not_used   ");
}

TEST(ShellHook, FourTextsByteExact) {
    // First flag: csh alias or PROMPT_COMMAND; second: view from CLEARCASE_ROOT or the literal
    // Not_used. The forms >! and >| overwrite the file even under noclobber.
    const std::string f = "/home/u/.plexa-status0";
    EXPECT_EQ(plexa::shell_hook_text(true, true, f),
              "alias precmd '\\printf \"P:%s\\nC:%s\\nH:%s\\nU:%s\\nV:%s\\n\" \"$prompt\" \"$cwd\" "
              "\"$HOST\" \"$USER\" \"$CLEARCASE_ROOT\" >! \"/home/u/.plexa-status0\"'");
    EXPECT_EQ(plexa::shell_hook_text(true, false, f),
              "alias precmd '\\printf \"P:%s\\nC:%s\\nH:%s\\nU:%s\\nV:Not_used\\n\" \"$prompt\" "
              "\"$cwd\" \"$HOST\" \"$USER\"  >! \"/home/u/.plexa-status0\"'");
    EXPECT_EQ(
        plexa::shell_hook_text(false, true, f),
        "PROMPT_COMMAND='command printf \"P:%s\\nC:%s\\nH:%s\\nU:%s\\nV:%s\\n\" \"${PS1-}\" "
        "\"$PWD\" "
        "\"${HOSTNAME-}\" \"${USER-}\" \"${CLEARCASE_ROOT-}\" >| \"/home/u/.plexa-status0\"'");
    EXPECT_EQ(
        plexa::shell_hook_text(false, false, f),
        "PROMPT_COMMAND='command printf \"P:%s\\nC:%s\\nH:%s\\nU:%s\\nV:Not_used\\n\" \"${PS1-}\" "
        "\"$PWD\" \"${HOSTNAME-}\" \"${USER-}\" >| \"/home/u/.plexa-status0\"'");
}

}  // namespace

namespace {

// A home directory with a blank, quotes and a dollar sign: the hook still
// writes the status file there, in bash and in tcsh.
TEST(ShellHook, TheStatusFileNameIsOneWordInTheShell) {
    plexa_test::TempDir dir;
    const std::string home = dir.path() + "/my home's \"x\" $y";
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    const std::string file = home + "/.plexa-status0";
    // A bash started with -c shows no prompt and so never runs PROMPT_COMMAND itself, hence the
    // eval. The hook's single quotes delay $PS1 until then, so PS1 may be set after it.
    auto o = plexa_test::run(
        {"bash", "--norc", "--noprofile", "-c",
         plexa::shell_hook_text(false, false, file) + "\nPS1='b$ '\neval \"$PROMPT_COMMAND\""});
    EXPECT_EQ(o.status, 0) << o.err;
    // rfind from position 0 is a prefix test; the directory after C: depends on where the test
    // runs.
    EXPECT_EQ(plexa_test::read_file(file).rfind("P:b$ \nC:", 0), 0u) << o.err;
    if (access("/usr/bin/tcsh", X_OK) != 0) GTEST_SKIP() << "tcsh is not installed";
    // Otherwise the file bash wrote could stand in for one tcsh failed to write.
    std::remove(file.c_str());
    o = plexa_test::run(
        {"tcsh", "-f"},
        "set prompt='t% '\n" + plexa::shell_hook_text(true, false, file) + "\nprecmd\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(plexa_test::read_file(file).rfind("P:t% \nC:", 0), 0u) << o.err;
}

}  // namespace
