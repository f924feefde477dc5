// The tree's Options operations that type commands into a real shell in the
// pane (bash and tcsh) or run them through /bin/sh, on files with hostile
// names: each acts on exactly the selected files, and no name runs a command
// of its own (no canary file appears).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "filetree/construction.h"
#include "filetree/tree_operations.h"
#include "filetree/tree_state.h"
#include "support/program.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/file_tree_browser.h"

using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::Program;
using plexa_test::read_file;

namespace {

// Each would run "touch canary" if a shell read it as code.
const std::vector<std::string> kHostile = {
    "a b",      "it's",      "d$HOME", "b`touch canary`",   "$(touch canary)",
    "bang!1 x", "new\nline", "-rf",    "semi;touch canary", "q\"uote\\",
};

struct ShellCase {
    const char* shell;
    std::vector<std::pair<std::string, std::string>> home_files;
};

class TreeShell : public ::testing::TestWithParam<ShellCase> {
protected:
    void SetUp() override {
        if (access(GetParam().shell, X_OK) != 0) GTEST_SKIP() << GetParam().shell;
        setenv("DIFF", tools.file("diff").c_str(), 1);
        p = std::make_unique<Program>(GetParam().shell, GetParam().home_files);
        ASSERT_TRUE(p->status_file_has("C:" + p->startup().path()))
            << p->w().base.term.screen_text();
    }
    void TearDown() override { unsetenv("DIFF"); }

    ui::TreeCanvas& tree() { return p->w().file_tree.canvas; }
    ui::TreeNode* root_of(const std::string& dir) {
        plexa::SetRootDisplay(dir);
        return tree().roots().back();
    }
    void select_children(ui::TreeNode* n, bool files, bool dirs) {
        tree().deselect_all();
        for (ui::TreeNode* c : n->children()) {
            bool dir = std::filesystem::is_directory(plexa::file_record(c)->path);
            if ((dir && dirs) || (!dir && files)) tree().select(c);
        }
    }
    bool canary_anywhere() {
        for (const std::string& d : {src.path(), p->startup().path(), p->home().path()})
            if (file_exists(d + "/canary")) return true;
        return false;
    }
    std::string screen() { return p->w().base.term.screen_text(); }
    std::string work_path(const std::string& name) { return p->startup().path() + "/" + name; }

    plexa_test::TempDir src, tools;  // tools holds the shell's $DIFF
    std::unique_ptr<Program> p;
};

TEST_P(TreeShell, CopyAndMoveToWorkingTakeExactlyTheSelectedFiles) {
    for (const std::string& n : kHostile) src.write(n, n);
    ASSERT_EQ(mkdir(src.file("dir '$x`y`!").c_str(), 0755), 0);
    src.write("dir '$x`y`!/inner", "in");
    ui::TreeNode* r = root_of(src.path());
    select_children(r, true, false);
    ASSERT_EQ(tree().selection_count(), kHostile.size());
    // A name with a control byte is typed only while the shell's line editor
    // is in front (not while an earlier cp runs); until then nothing of it is
    // typed and the walk stops there, so the rest is asked for again.
    EXPECT_TRUE(headless().wait_for([&] {
        p->w().base.clear_footer();
        plexa::copy_file_to_work();
        if (p->w().base.left_footer().empty()) return true;
        tree().deselect_all();
        for (ui::TreeNode* c : r->children()) {
            const plexa::FileRecord* rec = plexa::file_record(c);
            if (!std::filesystem::is_directory(rec->path) && !file_exists(work_path(rec->name)))
                tree().select(c);
        }
        return false;
    })) << screen();
    EXPECT_EQ(p->w().file_tree.left_footer(), "");
    const std::string work = p->startup().path();
    EXPECT_TRUE(headless().wait_for([&] {
        for (const std::string& n : kHostile)
            if (!file_exists(work + "/" + n)) return false;
        return true;
    })) << screen();
    for (const std::string& n : kHostile) EXPECT_EQ(read_file(work + "/" + n), n) << n;
    EXPECT_EQ(p->w().defaults.last_command.value().rfind("cp ", 0), 0u);

    select_children(r, false, true);
    plexa::copy_dir_to_work();
    EXPECT_TRUE(headless().wait_for([&] { return file_exists(work + "/dir '$x`y`!/inner"); }))
        << screen();

    // Moving the first two away leaves the others where they are.
    tree().deselect_all();
    tree().select(r->children()[0]);
    tree().select(r->children()[1]);
    const std::string first = plexa::file_record(r->children()[0])->name;
    const std::string second = plexa::file_record(r->children()[1])->name;
    for (const std::string& n : {first, second}) ASSERT_EQ(unlink((work + "/" + n).c_str()), 0);
    plexa::move_file_to_work();
    EXPECT_TRUE(headless().wait_for([&] {
        return file_exists(work + "/" + first) && file_exists(work + "/" + second);
    })) << screen();
    EXPECT_FALSE(file_exists(src.file(first)));
    EXPECT_TRUE(file_exists(src.file(plexa::file_record(r->children()[2])->name)));
    EXPECT_FALSE(canary_anywhere());
}

// Compare types "$DIFF A B": the shell's DIFF gets the two paths, in
// selection order, as two arguments.
TEST_P(TreeShell, CompareGivesDiffTheTwoPathsInSelectionOrder) {
    const std::string args = tools.file("diff.args");
    tools.write("diff", "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.args\"\n");
    ASSERT_EQ(chmod(tools.file("diff").c_str(), 0755), 0);
    src.write("b`touch canary`", "1");
    src.write("bang!1 x", "2");
    ui::TreeNode* r = root_of(src.path());
    tree().deselect_all();
    tree().select(r->children()[1]);
    tree().select(r->children()[0]);
    plexa::vcompare_file();
    ASSERT_TRUE(headless().wait_for([&] { return file_exists(args); })) << screen();
    EXPECT_EQ(read_file(args), src.file("bang!1 x") + '\0' + src.file("b`touch canary`") + '\0');
    EXPECT_NE(p->board().find("$DIFF "), std::string::npos);
    EXPECT_FALSE(canary_anywhere());
}

// Run Linux Program runs each selected node, as one word, in the background.
TEST_P(TreeShell, RunLinuxProgramRunsEachSelectedNode) {
    const std::vector<std::string> names = {"run it's", "r$(touch canary)", "r!1 `x`"};
    for (const std::string& n : names) {
        src.write(n, "#!/bin/sh\necho ran > \"$0.out\"\n");
        ASSERT_EQ(chmod(src.file(n).c_str(), 0755), 0);
    }
    ui::TreeNode* r = root_of(src.path());
    select_children(r, true, false);
    plexa::run_bg_file();
    EXPECT_TRUE(headless().wait_for([&] {
        for (const std::string& n : names)
            if (!file_exists(src.file(n) + ".out")) return false;
        return true;
    })) << screen();
    EXPECT_FALSE(canary_anywhere());
}

INSTANTIATE_TEST_SUITE_P(
    Shells, TreeShell,
    ::testing::Values(ShellCase{"/bin/bash", {{".bash_profile", "PS1='bash$ '\n"}}},
                      ShellCase{"/usr/bin/tcsh", {{".tcshrc", "set prompt='tcsh% '\n"}}}),
    [](const auto& param_info) {
        std::string s = param_info.param.shell;
        return s.substr(s.rfind('/') + 1);
    });

// Print runs the print command through /bin/sh once per file, each name put
// in as one word wherever the command holds its place.
TEST(TreeBackground, PrintCommandGetsEachSelectedFile) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}});
    plexa_test::TempDir src, dest;
    for (const std::string& n : kHostile) src.write(n, n);
    p.w().defaults.print_command.set("cp $PATH_NAME " + dest.path() + "/");
    plexa::SetRootDisplay(src.path());
    ui::TreeCanvas& tree = p.w().file_tree.canvas;
    tree.deselect_all();
    for (ui::TreeNode* c : tree.roots().back()->children()) tree.select(c);
    plexa::print_file();
    // cp creates each copy before it writes it: wait for the whole content.
    EXPECT_TRUE(headless().wait_for([&] {
        for (const std::string& n : kHostile)
            if (!file_exists(dest.file(n)) || read_file(dest.file(n)) != n) return false;
        return true;
    }));
    for (const std::string& n : kHostile) EXPECT_EQ(read_file(dest.file(n)), n) << n;
    EXPECT_FALSE(file_exists(src.file("canary")));
    EXPECT_FALSE(file_exists(p.startup().file("canary")));
}

}  // namespace
