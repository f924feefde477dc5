/*
 * Checks the expansion of "~", variables and backslashes in paths, and the resolving of leading
 * dots against a given directory. The expansion reads the environment, so each of its tests first
 * sets up HOME and the variables it needs through EnvGuard, where a null value means not set. The
 * dot tests need no environment, as the directory is passed in.
 */
#include "text/subst.h"

#include <gtest/gtest.h>
#include <pwd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/env_guard.h"
#include "support/temp_files.h"

namespace {

using namespace plexa;
using plexa_test::EnvGuard;

TEST(ExpandPath, TildesVariablesAndBackslashes) {
    EnvGuard home("HOME", "/home/tester");
    EnvGuard var("PLEXA_T_VAR", "val");
    EnvGuard unset("PLEXA_T_UNSET", nullptr);
    const passwd* root = getpwnam("root");
    ASSERT_NE(root, nullptr);
    // Copied at once, because getpwnam may reuse its result on a later call, such as a lookup for
    // "~root".
    const std::string root_home = root->pw_dir;

    struct Case {
        std::string source, want;
    };
    // What cannot be resolved stays as typed: unknown users, unset variables, an unclosed "${". A
    // tilde counts only at the start.
    const std::vector<Case> cases = {
        {"", ""},
        {" \t\n", ""},
        {"~", "/home/tester"},
        {"~/", "/home/tester"},
        {"~/src/x", "/home/tester/src/x"},
        {" \t\n~/src \t\n", "/home/tester/src"},
        {"\\~/notes", "~/notes"},
        {"~root", root_home},
        {"~root/", root_home},
        {"~root/etc", root_home + "/etc"},
        {"~plexa_no_such_user/x", "~plexa_no_such_user/x"},
        {"x~/y", "x~/y"},
        {"$PLEXA_T_VAR/x", "val/x"},
        {"${PLEXA_T_VAR}x", "valx"},
        {"${HOME}abc", "/home/testerabc"},
        {"$PLEXA_T_VAR$PLEXA_T_VAR", "valval"},
        {"$PLEXA_T_VAR.c", "val.c"},
        {"$PLEXA_T_UNSET/x", "$PLEXA_T_UNSET/x"},
        {"${PLEXA_T_UNSET}x", "${PLEXA_T_UNSET}x"},
        {"${PLEXA_T_VAR", "${PLEXA_T_VAR"},
        {"a$/b$", "a$/b$"},
        {"\\$PLEXA_T_VAR", "$PLEXA_T_VAR"},
        {"my\\ file", "my file"},
        {"end\\", "end"},
        {"../rel/./x", "../rel/./x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(expand_path(c.source), c.want);
    }
}

TEST(ExpandPath, TrimsCallersSourceAndReturnsZero) {
    EnvGuard home("HOME", "/home/tester");
    std::string source = "  ~/a b \t\n", dest = "old";
    // This form also edits its source, cutting trailing white space but keeping the leading
    // blanks, and it overwrites dest.
    EXPECT_EQ(expand_path(source, dest), 0);
    EXPECT_EQ(source, "  ~/a b");
    EXPECT_EQ(dest, "/home/tester/a b");
}

TEST(ExpandPath, UnknownHomeLeavesTilde) {
    EnvGuard home("HOME", nullptr);
    EXPECT_EQ(expand_path("~/x"), "~/x");
    EXPECT_EQ(expand_path("~"), "~");
}

TEST(ExpandPath, LongResultsStopAt1023Bytes) {
    std::string big(2000, 'v');
    EnvGuard var("PLEXA_T_VAR", big.c_str());
    EnvGuard home("HOME", big.c_str());
    EXPECT_EQ(expand_path(std::string(3000, 'a')), std::string(1023, 'a'));
    // The x takes one of the 1023 bytes.
    EXPECT_EQ(expand_path("x$PLEXA_T_VAR"), "x" + std::string(1022, 'v'));
    // The home directory alone fills the limit, so "/x" is lost.
    EXPECT_EQ(expand_path("~/x"), std::string(1023, 'v'));
}

TEST(ReplaceDot, AgainstADirectory) {
    struct Case {
        std::string path, dir, want;
    };
    // The root is spelled as an empty string, so ".." against "/a" gives "" and "../x" gives "/x".
    // Climbing above the root gives "" whatever follows. Only whole "." and ".." parts count;
    // "..x" is a name.
    const std::vector<Case> cases = {
        {".", "/a/b", "/a/b"},
        {"..", "/a/b", "/a"},
        {"..", "/a", ""},
        {"..", "rel", ".."},
        {"./x", "/a", "/a/x"},
        {"../..", "/a/b/c", "/a"},
        {"../x", "/a/b", "/a/x"},
        {"../", "/a/b", "/a"},
        {"../../x/y", "/a/b/c", "/a/x/y"},
        {"../x", "/a", "/x"},
        {"../../x", "/a", ""},
        {"../..x", "/a/b", "/a/..x"},
        {"...", "/a", "..."},
        {".hidden", "/a", ".hidden"},
        {"x/y", "/a", "x/y"},
        {"/abs/..", "/a", "/abs/.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " against " + c.dir);
        EXPECT_EQ(replace_dot(c.path, c.dir), c.want);
    }
    // The full result would be 1100 + 2 bytes.
    EXPECT_EQ(replace_dot("./x", std::string(1100, 'd')).size(), 1023u);
}

}  // namespace
