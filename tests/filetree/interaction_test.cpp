// Clicks and double clicks on nodes, the scroll to the current node and the
// scroll timer, and the selected file other windows read.
#include "filetree/interaction.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/place_holders.h"
#include "text/subst.h"
#include "tree_fixture.h"
#include "ui/windows/file_status.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/message_board.h"
#include "ui/windows/text_editor_setup.h"

using namespace tree_test;
using namespace plexa;

namespace {

TEST_F(TreeTest, DoubleClickRereadsADirectory) {
    make_dir(tmp.file("d"));
    touch(tmp.file("d/one"));
    ui::TreeNode* r = root(tmp.path());
    ui::TreeNode* d = child(r, "d");
    double_click(d);
    EXPECT_EQ(labels(d->children()), std::vector<std::string>{"one"});
    ui::TreeNodeRef old = d->children().front();
    touch(tmp.file("d/two"));
    double_click(d);
    EXPECT_FALSE(old);  // the first set went before the second read
    EXPECT_EQ(labels(d->children()), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(GlobalObject.get(), d);
    EXPECT_TRUE(ft().scroll_timer.pending());
    EXPECT_FALSE(ft().busy());
}

// The editors are desktop programs; stand-ins that do nothing take their
// names at the front of PATH for the test (its snapshot puts PATH back). They
// stay for the rest of the run: the commands run in the background and may
// start after the test is over.
void stub_editors() {
    static plexa_test::TempDir bin;
    static bool written = false;
    if (!written) {
        written = true;
        for (const char* name : {"xdg-open", "gedit"}) {
            bin.write(name, "#!/bin/sh\nexit 0\n");
            chmod(bin.file(name).c_str(), 0755);
        }
    }
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin.path() + ":" + (path ? path : "")).c_str(), 1);
}

TEST_F(TreeTest, DoubleClickOpensAFileInTheEditorAsOneWord) {
    stub_editors();
    touch(tmp.file("my notes.txt"));
    touch(tmp.file("it's"));
    ui::TreeNode* r = root(tmp.path());
    w().text_editor.text_editor.set(4);  // gedit
    double_click(child(r, "my notes.txt"));
    EXPECT_EQ(footer(), "");
    EXPECT_EQ(board(), "gedit '" + tmp.file("my notes.txt") + "' &\n");
    w().message_board.pane.reset();
    w().text_editor.text_editor.set(0);
    double_click(child(r, "it's"));
    EXPECT_EQ(board(), "xdg-open '" + tmp.path() + "/it'\\''s' &\n");
}

TEST_F(TreeTest, DoubleClickRefusals) {
    stub_editors();
    touch(tmp.file("a"));
    touch(tmp.file("b"));
    ui::TreeNode* r = root(tmp.path());
    click(child(r, "a"));
    click(child(r, "b"), true);
    int bells = plexa_test::headless().bells;
    tree().double_click(child(r, "b"));
    EXPECT_EQ(footer(), "Clear all other selection");
    EXPECT_EQ(plexa_test::headless().bells, bells + 1);

    w().text_editor.text_editor.set(6);  // "user def" without a command
    double_click(child(r, "a"));
    EXPECT_EQ(footer(), "User editor not specified");

    w().text_editor.user_editor.set("myedit");
    ASSERT_EQ(unlink(tmp.file("a").c_str()), 0);
    double_click(child(r, "a"));
    EXPECT_EQ(footer(), "Illegal file");
    EXPECT_EQ(board(), "");
}

TEST_F(TreeTest, ClickShowsThePathAndRefreshesFileStatus) {
    plexa_test::write_file(tmp.file("f.c"), "int x;\n");
    touch(tmp.file("gone"));
    ui::TreeNode* r = root(tmp.path());
    ft().set_left_footer("old");
    click(child(r, "f.c"));
    EXPECT_EQ(footer(), "");
    EXPECT_EQ(ft().current_file.value(), tmp.file("f.c"));
    EXPECT_EQ(TraceObjects.slots[0].get(), child(r, "f.c"));
    EXPECT_EQ(w().file_status.file_name.value(), tmp.file("f.c"));
    EXPECT_EQ(w().file_status.size_label.label(), "File size         : 7");
    EXPECT_FALSE(w().file_status.shown());

    // The node outlives its file: the path still shows, the status cannot.
    ASSERT_EQ(unlink(tmp.file("gone").c_str()), 0);
    click(child(r, "gone"));
    EXPECT_EQ(ft().current_file.value(), tmp.file("gone"));
    EXPECT_EQ(footer(), "Illegal file");
}

TEST_F(TreeTest, SelectedFileNameForTheOtherWindows) {
    touch(tmp.file("a b"));
    touch(tmp.file("c"));
    ui::TreeNode* r = root(tmp.path());
    ui::TreeNode* ab = child(r, "a b");
    EXPECT_EQ(GetFileTreeName(), "");
    EXPECT_EQ(fix_command("wc ???", false), "wc ");
    click(ab);
    EXPECT_EQ(GetFileTreeName(), tmp.file("a b"));
    EXPECT_EQ(fix_command("wc ???", false), "wc '" + tmp.file("a b") + "'");
    EXPECT_EQ(fix_command("wc \"???\"", false), "wc \"" + tmp.file("a b") + "\"");
    click(child(r, "c"), true);
    EXPECT_EQ(GetFileTreeName(), "");
    std::vector<TreePick> picks = tree_picks();
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[1].name, "c");
    click(ab);
    ASSERT_EQ(unlink(tmp.file("a b").c_str()), 0);
    EXPECT_EQ(GetFileTreeName(), "");
}

TEST(ScrollArithmetic, CentredStartWithinTheArea) {
    struct Case {
        int position, view, object, start;
    } cases[] = {
        {30, 40, 100, 0},     // near the top left: 0
        {500, 40, 100, 30},   // centred: (500 - 200) / 10
        {5000, 40, 100, 60},  // past the end: object - view
        {205, 40, 100, 0},    // (205 - 200) / 10 truncates to 0
        {150, 40, 30, 0},     // a view longer than the object
    };
    for (const Case& c : cases)
        EXPECT_EQ(centred_start(c.position, c.view, c.object), c.start) << c.position;
}

TEST_F(TreeTest, ScrollTimerBringsTheNewRootIntoView) {
    for (int i = 0; i < 60; ++i) touch(tmp.file("f" + std::to_string(100 + i)));
    make_dir(tmp.file("empty"));
    tree().viewport_resized(400, 300);
    root(tmp.path());
    ft().max_files.set(500);
    root(tmp.path());
    ui::TreeNode* last = root(tmp.file("empty"));
    tree().set_scrollable_size(tree().tree_width(), tree().tree_height());
    using A = ui::TreeCanvas::Axis;
    EXPECT_EQ(tree().view_start(A::Vertical), 0);
    plexa_test::headless().advance(499);
    EXPECT_EQ(tree().view_start(A::Vertical), 0);
    plexa_test::headless().advance(1);
    const int end = tree().object_length(A::Vertical) - tree().view_length(A::Vertical);
    EXPECT_EQ(tree().view_start(A::Vertical), std::min(end, (tree().position(*last).y - 150) / 10));
    EXPECT_GT(tree().view_start(A::Vertical), 0);
    EXPECT_EQ(tree().view_start(A::Horizontal), 0);
}

}  // namespace
