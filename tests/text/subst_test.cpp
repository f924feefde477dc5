#include <gtest/gtest.h>

#include <pwd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "text/subst.h"

namespace {

using namespace plexa;

// Sets (or unsets) an environment variable for one test and puts it back.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvGuard() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Installs a tree selection for one test.
class TreeSelection {
public:
    explicit TreeSelection(std::string path) {
        set_tree_selection_provider([path] { return path; });
    }
    ~TreeSelection() { set_tree_selection_provider(nullptr); }
};

TEST(Selection, EmptyOrTooLongGivesNothing) {
    struct Case {
        std::string selected, want;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"two\nlines", "two\nlines"},
        {std::string(999, 's'), std::string(999, 's')},
        {std::string(1000, 's'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected.size());
        plexa_test::headless().set_selection(c.selected);
        EXPECT_EQ(get_seln(), c.want);
    }
    plexa_test::headless().set_selection("");
}

TEST(TreeName, ProviderAnswersUntilRemoved) {
    EXPECT_EQ(GetFileTreeName(), "");
    {
        TreeSelection sel("/src/main.c");
        EXPECT_EQ(GetFileTreeName(), "/src/main.c");
    }
    EXPECT_EQ(GetFileTreeName(), "");
    TreeSelection huge("/" + std::string(1023, 'x'));
    EXPECT_EQ(GetFileTreeName(), "");
}

TEST(FixCommand, OnePlaceHolderFirstOccurrence) {
    struct Case {
        std::string selected, tree, command;
        bool csh;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"main.c", "", "vi $$$ &", false, "vi main.c &"},
        {"", "", "vi $$$ &", false, "vi  &"},
        {"first\nsecond", "", "cat $$$", false, "cat first"},
        // The selection is part of a command the user chose: no quoting.
        {"a b;c", "", "ls $$$", false, "ls a b;c"},
        {"x", "", "cp $$$ $$$", false, "cp x $$$"},
        {"x", "/t/f", "diff $$$ ???", false, "diff x ???"},
        {"???", "/t/f", "echo $$$", false, "echo ???"},
        {"", "/t/my file", "ls -l ???", false, "ls -l '/t/my file'"},
        {"", "/t/f", "ls ??? ???", false, "ls '/t/f' ???"},
        {"", "/t/it's", "ls ???", false, "ls '/t/it'\\''s'"},
        {"", "/t/$x", "cd \"???\"", false, "cd \"/t/\\$x\""},
        {"", "/t/a b", "echo 'in ???" "'", false, "echo 'in ''/t/a b'''"},
        {"", "/t/a!b", "ls ???", true, "ls '/t/a\\!b'"},
        // Nothing selected in the tree leaves nothing in its place.
        {"", "", "ls ???", false, "ls "},
        {"", "/t/f", "ls -l", false, "ls -l"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " sel=" + c.selected + " tree=" + c.tree);
        plexa_test::headless().set_selection(c.selected);
        TreeSelection tree(c.tree);
        EXPECT_EQ(fix_command(c.command, c.csh), c.want);
    }
    plexa_test::headless().set_selection("");
}

TEST(FixCommand, TooLongForALineGivesNothing) {
    std::string command = std::string(1018, 'c') + " $$$";   // 1022 bytes
    plexa_test::headless().set_selection("abcd");
    EXPECT_EQ(fix_command(command, false).size(), 1023u);
    plexa_test::headless().set_selection("abcde");
    EXPECT_EQ(fix_command(command, false), "");
    plexa_test::headless().set_selection("");

    TreeSelection tree("/" + std::string(1000, 'd'));
    EXPECT_EQ(fix_command(std::string(30, 'c') + " ???", false), "");
    EXPECT_EQ(fix_command(std::string(1024, 'c'), false), "");
}

TEST(FixCommand, QuotesForTheShellInShell) {
    TreeSelection tree("/t/a!b");
    {
        EnvGuard shell("SHELL", "/bin/tcsh");
        EXPECT_EQ(fix_command("ls ???"), "ls '/t/a\\!b'");
    }
    {
        EnvGuard shell("SHELL", "/bin/bash");
        EXPECT_EQ(fix_command("ls ???"), "ls '/t/a!b'");
    }
}

TEST(ExpandPath, TildesVariablesAndBackslashes) {
    EnvGuard home("HOME", "/home/tester");
    EnvGuard var("PLEXA_T_VAR", "val");
    EnvGuard unset("PLEXA_T_UNSET", nullptr);
    const passwd* root = getpwnam("root");
    ASSERT_NE(root, nullptr);
    const std::string root_home = root->pw_dir;

    struct Case {
        std::string source, want;
    };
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
    EXPECT_EQ(expand_path("x$PLEXA_T_VAR"), "x" + std::string(1022, 'v'));
    EXPECT_EQ(expand_path("~/x"), std::string(1023, 'v'));
}

TEST(ReplaceDot, AgainstADirectory) {
    struct Case {
        std::string path, dir, want;
    };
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
    EXPECT_EQ(replace_dot("./x", std::string(1100, 'd')).size(), 1023u);
}

}  // namespace
