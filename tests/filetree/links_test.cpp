// The other windows' ways into the tree: the File List Browser's Set Tree
// Root and Copy to Tree, the File Status window's Set Selected in File Tree,
// the tree lookup window's Set Root, and "???" in a user button typed into a
// real shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "filelist/browser.h"
#include "filetree/interaction.h"
#include "support/program.h"
#include "tree_fixture.h"
#include "ui/windows/base_window.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_status.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/file_tree_setup.h"
#include "ui/windows/lookup_directories.h"
#include "ui/windows/user_buttons.h"

using namespace tree_test;
using namespace plexa;

namespace {

// Presses buttons in the file list, file status, lookup and base windows, then checks the tree,
// the disk and the footer of the window that was used. The first four tests run on the shared
// fixture and follow one pattern: fill the window's fields, click tree nodes where the action
// needs a target, press, and compare. Clicks must come before the press, because the copy and
// permission actions take their targets from the tree's current selection. The last test starts a
// whole program with a shell, since its result can only be seen on the terminal.
TEST_F(TreeTest, FileListSetTreeRootShowsTheTree) {
    make_dir(tmp.file("proj"));
    touch(tmp.file("proj/a.c"));
    FileListBrowser& fl = w().file_list;
    fl.directory.set(tmp.path());
    // The trailing slash must not survive: directory and name together give the path of proj
    // without it.
    fl.file_name.set("proj/");
    fl.set_tree_root.press();
    EXPECT_EQ(fl.left_footer(), "");
    EXPECT_TRUE(ft().shown());
    ASSERT_EQ(tree().roots().size(), 1u);
    EXPECT_EQ(path(tree().roots()[0]), tmp.file("proj"));
    EXPECT_EQ(labels(tree().roots()[0]->children()), std::vector<std::string>{"a.c"});
}

TEST_F(TreeTest, CopyToTreeAddsALeafForTheCopy) {
    make_dir(tmp.file("src"));
    make_dir(tmp.file("dest"));
    plexa_test::write_file(tmp.file("src/a.c"), "text\n");
    ui::TreeNode* r = root(tmp.path());
    FileListBrowser& fl = w().file_list;
    fl.directory.set(tmp.file("src"));
    fl.file_name.set("a.c");

    // Pressed with no node selected, the button has no destination and must say so.
    fl.copy_to_tree.press();
    EXPECT_EQ(fl.left_footer(), "No destination directory selected");
    ui::TreeNode* dest = child(r, "dest");
    click(dest);
    fl.copy_to_tree.press();
    fl.copy_to_tree.press();  // the second copy gets "_NEW"
    EXPECT_EQ(fl.left_footer(), "");
    EXPECT_EQ(plexa_test::read_file(tmp.file("dest/a.c_NEW")), "text\n");
    // dest was never expanded, so its children are just the leaves added by the two copies.
    ASSERT_EQ(labels(dest->children()), (std::vector<std::string>{"a.c", "a.c_NEW"}));
    EXPECT_EQ(path(dest->children()[1]), tmp.file("dest/a.c_NEW"));
    // In the File Tree Browser Setup's size, which nothing changes.
    EXPECT_EQ(tree().font(*dest->children()[0]), DS_font_extra_small);
    w().file_tree_setup.font_size.set(3);
    // Removing the file frees the "_NEW" name, so a third copy can be made after the size change
    // and its leaf read as the last child.
    std::remove(tmp.file("dest/a.c_NEW").c_str());
    fl.copy_to_tree.press();
    EXPECT_EQ(tree().font(*dest->children().back()), DS_font_large);

    // The added click makes two selected directories, dest and src, which leaves the destination
    // ambiguous.
    click(child(r, "src"), true);
    fl.copy_to_tree.press();
    EXPECT_EQ(fl.left_footer(), "Specify one destination directory");
}

TEST_F(TreeTest, SetSelectedInFileTreeChangesEverySelectedFile) {
    plexa_test::write_file(tmp.file("a"), "");
    plexa_test::write_file(tmp.file("b"), "");
    // The explicit 0644 makes the starting mode independent of the umask and different from the
    // 0700 expected later.
    chmod(tmp.file("a").c_str(), 0644);
    chmod(tmp.file("b").c_str(), 0644);
    ui::TreeNode* r = root(tmp.path());
    FileStatus& fs = w().file_status;
    fs.set_selected.press();
    EXPECT_EQ(fs.left_footer(), "No files selected");
    click(child(r, "a"));
    click(child(r, "b"), true);
    // The rows are the three octal digits of the mode: 7, 0 and 0 make 0700.
    fs.owner_row.set(7);
    fs.group_row.set(0);
    fs.world_row.set(0);
    fs.set_selected.press();
    EXPECT_EQ(fs.left_footer(), "Permissions changed");
    for (const char* f : {"a", "b"}) {
        struct stat st;
        ASSERT_EQ(stat(tmp.file(f).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << f;
    }
}

TEST_F(TreeTest, LookupWindowSetsARoot) {
    make_dir(tmp.file("sub"));
    ft().root_dir.set(tmp.path());
    ft().lookup.press();
    EXPECT_TRUE(w().lookup_tree.shown());
    EXPECT_EQ(w().lookup_tree.list.size(), 1);
    // Old text is planted so that an empty footer afterwards proves the press cleared it.
    w().lookup_tree.set_left_footer("old");
    // No row of the list is chosen, so the root is the directory that was looked up, not sub.
    w().lookup_tree.set_root.press();
    EXPECT_EQ(w().lookup_tree.left_footer(), "");
    ASSERT_EQ(tree().roots().size(), 1u);
    EXPECT_EQ(path(tree().roots()[0]), tmp.path());
}

TEST(TreeProgram, UserButtonFillsTheTreePathIntoTheShell) {
    // A fixed prompt lets the wait below compare the cursor line exactly.
    plexa_test::Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"}});
    Windows& w = p.w();
    // The prompt, with nothing typed after it: the hook is in the shell's
    // start-up files.
    ASSERT_TRUE(plexa_test::headless().wait_for(
        [&] { return w.base.term.line_to_cursor() == "$ "; }, 20000))
        << w.base.term.screen_text();
    plexa_test::TempDir dir;
    // The space and the apostrophe would split or break an unquoted shell word, so echo prints the
    // path intact only if it was quoted properly.
    dir.write("it's here", "");
    SetRootDisplay(dir.path());
    ui::TreeCanvas& tree = w.file_tree.canvas;
    ASSERT_EQ(tree.roots().size(), 1u);
    tree.click(tree.roots()[0]->children().at(0));
    w.user_buttons.commands[0].set("echo ???");
    w.base.user_buttons[0].press();
    // The newlines on both sides tell echo's own output from the command line, where the path
    // follows "echo ".
    EXPECT_TRUE(p.screen_shows("\n" + dir.file("it's here") + "\n")) << w.base.term.screen_text();
}

}  // namespace
