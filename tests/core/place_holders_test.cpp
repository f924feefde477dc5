#include "core/place_holders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/env_guard.h"
#include "support/fixtures.h"
#include "support/shell_runs.h"

namespace {

using namespace plexa;
using plexa_test::EnvGuard;
using plexa_test::Output;
using plexa_test::run_in;
using plexa_test::shells;
using plexa_test::visible;

// Installs a tree selection for one test.
class TreeSelection {
public:
    // The path is captured by value, so the provider outlives the argument. These objects do not
    // nest: the destructor removes the provider instead of bringing back an earlier one.
    explicit TreeSelection(std::string path) {
        set_tree_selection_provider([path] { return path; });
    }
    ~TreeSelection() { set_tree_selection_provider(nullptr); }
};

TEST(Selection, EmptyOrTooLongGivesNothing) {
    struct Case {
        std::string selected, want;
    };
    // 999 bytes come back whole, while 1000 give an empty string and not a cut one. A newline is
    // kept here; it is fix_command that uses only the first line.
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
    // The slash and 1023 more bytes make 1024, and such a path is given as empty, not shortened.
    TreeSelection huge("/" + std::string(1023, 'x'));
    EXPECT_EQ(GetFileTreeName(), "");
}

TEST(FixCommand, OnePlaceHolderFirstOccurrence) {
    struct Case {
        std::string selected, tree, command;
        bool csh;
        std::string want;
    };
    // One place holder is filled per call; a later one stays as typed, and text put in is not
    // scanned again. A tree path is quoted for the place where it lands: bare, it gets single
    // quotes of its own; inside double quotes, $x becomes \$x; inside single quotes, the open
    // quote is closed first and opened again after the path.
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
        {"", "/t/a b",
         "echo 'in ???"
         "'",
         false, "echo 'in ''/t/a b'''"},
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
    // Without the three bytes of $$$ the command has 1019. Four selected bytes make 1023, which
    // still fits; five make 1024, and the whole command is given up.
    std::string command = std::string(1018, 'c') + " $$$";  // 1022 bytes
    plexa_test::headless().set_selection("abcd");
    EXPECT_EQ(fix_command(command, false).size(), 1023u);
    plexa_test::headless().set_selection("abcde");
    EXPECT_EQ(fix_command(command, false), "");
    plexa_test::headless().set_selection("");

    // The path alone is short enough, but 31 bytes of command, 1001 of path and two quotes make
    // 1034.
    TreeSelection tree("/" + std::string(1000, 'd'));
    EXPECT_EQ(fix_command(std::string(30, 'c') + " ???", false), "");
    EXPECT_EQ(fix_command(std::string(1024, 'c'), false), "");
}

// Without a second argument the SHELL variable picks the quoting. The csh family expands ! even
// inside single quotes, so it needs the backslash there; bash would print that backslash.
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

TEST(ShellQuoting, TreePathThroughFixCommand) {
    // The user button road: a tree path put into a template for the user's shell.
    const std::string path = "/tmp/it's a \"$HOME\" `id` \\ !x\nname";
    // The provider holds a reference to path, so it must be removed before path goes out of scope,
    // as the last line does.
    set_tree_selection_provider([&] { return path; });
    for (const auto& sh : shells()) {
        SCOPED_TRACE(sh.label);
        Output o = run_in(sh, fix_command("printf '%s\\n' \"???\"", sh.csh));
        EXPECT_EQ(visible(o.out), visible(path + "\n")) << "stderr: " << o.err;
        o = run_in(sh, fix_command("printf '%s\\n' ???", sh.csh));
        EXPECT_EQ(visible(o.out), visible(path + "\n")) << "stderr: " << o.err;
    }
    set_tree_selection_provider(nullptr);
}

}  // namespace
