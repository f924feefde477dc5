// The File Tree Browser's buttons and menus on real trees: the trace, moving
// and extending the selection, clearing, the root fields, scrolling.
#include "filetree/browser.h"

#include <gtest/gtest.h>

#include "filetree/interaction.h"
#include "filetree/options_menu.h"
#include "tree_fixture.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/file_tree_browser.h"

using namespace tree_test;
using namespace plexa;

namespace {

using A = ui::TreeCanvas::Axis;

// The tests make real directories, show them as trees through the TreeTest fixture, select nodes
// with click and call the button functions directly. They then check the state these functions
// share: the selection, the footer, the text fields, GlobalObject and the trace in TraceObjects.
// chain() serves the trace tests with a single line of directories, so each step up or down has
// just one possible result. The order of clicks matters, because several buttons act on the node
// selected last.
class Browser : public TreeTest {
protected:
    // A root with a chain of depth directories below it, each expanded; the
    // deepest node.
    ui::TreeNode* chain(int depth) {
        std::string dir = tmp.file("r");
        make_dir(dir);
        std::string p = dir;
        for (int i = 0; i < depth; ++i) make_dir(p += "/d");
        ui::TreeNode* n = root(dir);
        for (int i = 0; i < depth; ++i) {
            // The first level is already there after root(), so expanding starts at the second
            // pass. With a depth of 3 the loop expands the first and second directories and ends
            // on the third, whose own children are not read.
            if (i > 0) AddInstanceNames(n);
            n = n->children().at(0);
        }
        return n;
    }
};

TEST_F(Browser, BackThreeTimesThenForwardThreeTimes) {
    ui::TreeNode* deep = chain(3);
    ui::TreeNode* r = tree().roots()[0];
    click(deep);
    for (int i = 0; i < 3; ++i) FileTreeGoBack();
    EXPECT_EQ(tree().selection(), std::vector<ui::TreeNode*>{r});
    // The position counts the steps taken back from the clicked node, so the root of a chain of 3
    // stands at 3. The refused fourth step below must leave it there.
    EXPECT_EQ(TraceObjects.position, 3);
    EXPECT_EQ(ft().current_file.value(), path(r));
    EXPECT_EQ(GlobalObject.get(), r);
    FileTreeGoBack();
    EXPECT_EQ(footer(), "Already at the root");
    EXPECT_EQ(TraceObjects.position, 3);
    // Here i is both the position expected after the step and the number of levels still above
    // deep: the first step forward gives 2, the node two parents up.
    for (int i = 2; i >= 0; --i) {
        FileTreeGoForward();
        EXPECT_EQ(footer(), "");
        ASSERT_EQ(tree().selection_count(), 1u);
        const ui::TreeNode* at = deep;
        for (int up = 0; up < i; ++up) at = at->parent();
        EXPECT_EQ(tree().first_selected(), at);
        EXPECT_EQ(TraceObjects.position, i);
    }
    EXPECT_EQ(ft().current_file.value(), path(deep));
    FileTreeGoForward();
    EXPECT_EQ(footer(), "End of trace");
    EXPECT_EQ(tree().first_selected(), deep);
}

TEST_F(Browser, TheTraceHoldsNinetyNineSteps) {
    // With 102 levels, 99 steps back end three levels below the root. The next step therefore
    // still has a parent to go to and meets the limit of the trace, not the root.
    ui::TreeNode* deep = chain(102);
    click(deep);
    for (int i = 0; i < 99; ++i) FileTreeGoBack();
    EXPECT_EQ(footer(), "");
    EXPECT_EQ(TraceObjects.position, 99);
    ui::TreeNode* before = tree().first_selected();
    FileTreeGoBack();
    EXPECT_EQ(footer(), "Can't store more traces");
    EXPECT_EQ(tree().first_selected(), before->parent());  // the move is made
    int steps = 0;
    // The break comes before the increment, so steps counts only the moves that succeeded.
    for (;; ++steps) {
        FileTreeGoForward();
        if (footer() == "End of trace") break;
    }
    // The selection stands 100 levels above deep, yet 99 steps reach it. The node left by the
    // hundredth step back was not stored, so one step forward covers two levels.
    EXPECT_EQ(steps, 99);
    EXPECT_EQ(tree().first_selected(), deep);
}

TEST_F(Browser, ATraceSlotWhoseNodeWentIsNeverUsed) {
    ui::TreeNode* deep = chain(3);
    click(deep);
    FileTreeGoBack();
    FileTreeGoBack();
    ui::TreeNode* mid = tree().first_selected();
    // A re-read of mid takes the two nodes the trace leads forward to.
    tree().destroy_children(mid);
    // The slots do not keep nodes alive: they turn empty when their nodes are destroyed, so a
    // stale step can be noticed without touching freed memory.
    EXPECT_FALSE(TraceObjects.slots[0]);
    EXPECT_FALSE(TraceObjects.slots[1]);
    FileTreeGoForward();
    EXPECT_EQ(footer(), "End of trace");
    // Meeting an empty slot gives up the whole trace, taking the position from 2 to 0, while the
    // selection stays where it was.
    EXPECT_EQ(TraceObjects.position, 0);
    EXPECT_EQ(tree().selection(), std::vector<ui::TreeNode*>{mid});
}

TEST_F(Browser, SelectionButtonsRefuse) {
    chain(1);
    ui::TreeNode* r = tree().roots()[0];
    // The field none is the footer expected with nothing selected, and two the footer with a child
    // and then the root selected. A null two skips that second check for buttons that have no such
    // refusal.
    struct Case {
        void (*button)();
        const char* none;
        const char* two;
    } cases[] = {
        {FileTreeGoBack, "No instance selected", "Selected one instance to trace back"},
        {FileTreeGoForward, "No instance selected", "Selected one instance to trace forward"},
        {FileTreeTraceBack, "No instance selected", "Selected one instance to trace back"},
        {FileTreeFindSelection, "No selection made", nullptr},
        {FileTreeFindRoot, "No selection made", "Already at the root"},
        {FileTreeSelectAll, "No instance selected", nullptr},
    };
    for (const Case& c : cases) {
        tree().deselect_all();
        c.button();
        EXPECT_EQ(footer(), c.none);
        if (!c.two) continue;
        click(r->children()[0]);
        click(r, true);  // the last selected is the root
        c.button();
        EXPECT_EQ(footer(), c.two);
    }
    tree().deselect_all();
    click(r);
    // With the root as the single selection, the refusal is about having no parent and no longer
    // about the number of nodes.
    FileTreeTraceBack();
    EXPECT_EQ(footer(), "Already at the root");
}

TEST_F(Browser, TraceBackSelectAllFindRoot) {
    ui::TreeNode* deep = chain(3);
    ui::TreeNode* d2 = deep->parent();
    ui::TreeNode* d1 = d2->parent();
    ui::TreeNode* r = tree().roots()[0];
    click(deep);
    FileTreeTraceBack();
    // The selection grows upward from the clicked node and keeps that order, which leaves the root
    // as the last selected.
    EXPECT_EQ(tree().selection(), (std::vector<ui::TreeNode*>{deep, d2, d1, r}));
    FileTreeFindRoot();  // the last selected is the root itself
    EXPECT_EQ(footer(), "Already at the root");
    click(deep);
    // Emptying it first shows that the value checked next was set by the button and was not left
    // over from the click.
    GlobalObject.reset();
    FileTreeFindRoot();
    EXPECT_EQ(GlobalObject.get(), r);
    FileTreeFindSelection();
    EXPECT_EQ(GlobalObject.get(), deep);

    // Direct children only: d3 below d2 stays out.
    click(d1);
    click(r, true);
    // Both selected nodes are extended: d1 brings in d2, while the root's child d1 is already
    // selected and is not added twice.
    FileTreeSelectAll();
    EXPECT_EQ(tree().selection(), (std::vector<ui::TreeNode*>{d1, r, d2}));
}

TEST_F(Browser, ClearTreeAndClearAll) {
    make_dir(tmp.file("a"));
    make_dir(tmp.file("b"));
    ui::TreeNode* r1 = root(tmp.path());
    // The same directory is shown as a second tree, so that clearing the first can be seen to
    // leave the other root in place.
    root(tmp.path());
    FileTreeClearTree();
    EXPECT_EQ(footer(), "No tree selected");

    ft().current_file.set("x");
    click(child(r1, "a"));
    ui::TreeNodeRef gone = child(r1, "a");
    GlobalObject = gone.get();
    // Two nodes of one tree are selected, so clearing for the first also destroys the second,
    // which must not be used afterwards.
    click(r1->children()[1], true);
    FileTreeClearTree();
    EXPECT_TRUE(r1->children().empty());
    EXPECT_FALSE(gone);
    EXPECT_FALSE(GlobalObject);
    EXPECT_EQ(ft().current_file.value(), "");
    // Clearing a tree takes what is below its root but keeps the root itself, so the count stays
    // at 2.
    EXPECT_EQ(tree().roots().size(), 2u);

    ft().current_file.set("x");
    FileTreeClearAll();
    EXPECT_TRUE(tree().roots().empty());
    EXPECT_EQ(ft().current_file.value(), "");
    EXPECT_EQ(tree().node_count(), 0u);
    // With no trees left, the scrollable area shrinks to the view and there is nothing to scroll.
    EXPECT_EQ(tree().scrollable_width(), tree().viewport_width());
    FileTreeClearAll();
    EXPECT_EQ(footer(), "No file trees displayed");
}

TEST_F(Browser, RootFieldsAndMenu) {
    w().base.cwd.set("/usr/local");
    home_dir = "/home/someone";
    ui::Menu& m = *ft().select_root_menu;
    EXPECT_EQ(m.title, "Select Root");
    EXPECT_TRUE(m.pinnable);
    // "kept" and "stays" are put into the root field and the footer before each choice. A refused
    // choice must leave "kept" in place, and Home is the one item here that leaves the footer
    // alone. The blanks and the newline round a selected "/tmp" are trimmed, and the parent of
    // "/usr" is refused rather than given as "/".
    struct Case {
        const char* item;
        std::string cwd, selection, root_dir, footer;
    } cases[] = {
        {"Current", "/usr/local", "", "/usr/local", ""},
        {"Current", "", "", "kept", "Directory name not specified"},
        {"Parent", "/usr/local", "", "/usr", ""},
        {"Parent", "/usr", "", "kept", "Directory name not specified"},
        {"Selected", "", "  /tmp\n", "/tmp", ""},
        {"Selected", "", "", "kept", "No selection made or selection too long"},
        {"Selected", "", std::string(1001, 'x'), "kept", "Selection too long"},
        {"Home", "", "", "/home/someone", "stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        w().base.cwd.set(c.cwd);
        ui::set_selection(c.selection);
        ft().root_dir.set("kept");
        ft().set_left_footer("stays");
        m.choose(m.find(c.item));
        EXPECT_EQ(ft().root_dir.value(), c.root_dir);
        EXPECT_EQ(footer(), c.footer);
    }
    // The selection is shared by the whole program, so it is emptied for the tests that follow.
    ui::set_selection("");

    // A trailing slash costs one press of its own: "/usr/local/" first becomes "/usr/local" and
    // only then "/usr". There the button stops without a message, and text that names no directory
    // is left as typed.
    struct Up {
        std::string text, after, footer;
    } ups[] = {
        {"/usr/local/", "/usr/local", ""},
        {"/usr/local", "/usr", ""},
        {"/usr", "/usr", ""},
        {"/no/such/dir", "/no/such/dir", "Illegal directory"},
        {"", "", "Illegal file name"},
    };
    for (const Up& u : ups) {
        ft().root_dir.set(u.text);
        ft().clear_footer();
        FileTreeUp();
        EXPECT_EQ(ft().root_dir.value(), u.after) << u.text;
        EXPECT_EQ(footer(), u.footer) << u.text;
    }
}

TEST_F(Browser, SetDirectoryGoesToTheShellQuoted) {
    make_dir(tmp.file("a$b"));
    touch(tmp.file("file"));
    // The last command is set to "before" ahead of each call, so a refused directory shows that no
    // command was recorded. In the accepted one the "$" is escaped, since double quotes alone
    // would let the shell expand "$b".
    struct Case {
        std::string current, footer, last;
    } cases[] = {
        {"", "Directory name not specified", "before"},
        {tmp.file("none"), "Illegal directory", "before"},
        {tmp.file("file"), "Not a directory", "before"},
        {tmp.file("a$b"), "", "cd \"" + tmp.path() + "/a\\$b\""},
    };
    shell_name = "/bin/bash";
    for (const Case& c : cases) {
        w().defaults.last_command.set("before");
        ft().current_file.set(c.current);
        FileTreeSetDirectory();
        EXPECT_EQ(footer(), c.footer) << c.current;
        EXPECT_EQ(w().defaults.last_command.value(), c.last) << c.current;
    }
}

TEST_F(Browser, ScrollButtonsStopAtTheEdges) {
    tree().viewport_resized(400, 300);      // 40 by 30 units
    tree().set_scrollable_size(1000, 500);  // 100 by 50
    // Each row gives the start position and the one expected. The furthest starts are 100 - 40 =
    // 60 across and 50 - 30 = 20 down. A scroll moves by a whole view and is then held to that
    // range: right from 10 gives 50, right from 50 would give 90 but stops at 60, and left from 30
    // stops at 0.
    struct Case {
        void (*button)();
        int h0, v0, h, v;
    } cases[] = {
        {FileTreeTopLeft, 33, 7, 0, 0},      {FileTreeTopRight, 0, 7, 60, 0},
        {FileTreeBottomLeft, 33, 0, 0, 20},  {FileTreeBottomRight, 0, 0, 60, 20},
        {FileTreeScrollRight, 10, 5, 50, 5}, {FileTreeScrollRight, 50, 5, 60, 5},
        {FileTreeScrollLeft, 50, 5, 10, 5},  {FileTreeScrollLeft, 30, 5, 0, 5},
        {FileTreeScrollDown, 0, 0, 0, 20},   {FileTreeScrollUp, 0, 15, 0, 0},
    };
    for (const Case& c : cases) {
        tree().set_view_start(A::Horizontal, c.h0);
        tree().set_view_start(A::Vertical, c.v0);
        c.button();
        EXPECT_EQ(tree().view_start(A::Horizontal), c.h) << c.h0;
        EXPECT_EQ(tree().view_start(A::Vertical), c.v) << c.v0;
    }
    // A tree narrower than the view: the end is the start.
    tree().set_scrollable_size(300, 200);
    FileTreeTopRight();
    EXPECT_EQ(tree().view_start(A::Horizontal), 0);

    FileTreeRefresh();
    // Refreshing works the width out again from the tree, replacing the 300 set by hand above.
    EXPECT_EQ(tree().scrollable_width(), tree().tree_width() + 20);
}

TEST_F(Browser, WindowSizes) {
    static_cast<ui::Window&>(w().base).move(30, 40);  // its "move" is a button
    FileTreeFullSize();
    // This is the x the base window was moved to above.
    EXPECT_EQ(ft().x(), 30);
    EXPECT_EQ(ft().width(), 1267);
    EXPECT_EQ(ft().height(), 986);
    FileTreeNormalSize();
    EXPECT_EQ(ft().x(), 770);
    EXPECT_EQ(ft().y(), 140);
    EXPECT_EQ(ft().width(), 1000);
    EXPECT_TRUE(ft().shown());
    FileTreeIconify();
    // The button belongs to the tree browser, but it is the base window that must become an icon.
    EXPECT_TRUE(w().base.iconic());
}

TEST_F(Browser, OptionsMenuHoldsEverySectionInOrder) {
    ui::Menu& m = *ft().options_menu;
    // The canvas and the window share one menu object, so a change to it shows in both places.
    EXPECT_EQ(tree().menu.get(), &m);
    EXPECT_TRUE(m.pinnable);
    EXPECT_EQ(m.pin_title, "Options");
    // The fixed indexes pin the layout: file operations at 1 to 25, directory operations from 28
    // and auxiliary ones from 35 to 40. An item added in one section shifts all that follow.
    ASSERT_EQ(m.items.size(), 41u);
    EXPECT_TRUE(m.items[0].heading);
    EXPECT_EQ(m.items[0].label, "File Operations :");
    EXPECT_EQ(m.items[1].label, "Compare");
    EXPECT_EQ(m.items[25].label, "Execute Unix Command");
    EXPECT_TRUE(m.items[26].separator);
    EXPECT_EQ(m.items[26].label, "--------------------");
    EXPECT_EQ(m.items[27].label, "Directory Operations :");
    EXPECT_TRUE(m.items[33].separator);
    EXPECT_EQ(m.items[34].label, "Auxiliary Operations :");
    EXPECT_EQ(m.items[40].label, "Set New Root");
    // Labels repeat across sections; the operation names do not.
    ASSERT_TRUE(options_item(m, "copy_dir_to_work"));
    EXPECT_EQ(options_item(m, "copy_dir_to_work")->label, "Copy to Working");
    // Subtracting the address of the first item turns the returned pointer into an index; 8 lies
    // in the file section, apart from the directory operation looked up above.
    EXPECT_EQ(options_item(m, "copy_file_to_work") - &m.items[0], 8);
    // Every item but the headings and dashed lines runs its operation.
    for (const ui::MenuItem& it : m.items)
        EXPECT_EQ(static_cast<bool>(it.notify), !it.heading && !it.separator) << it.label;
    // Choosing the last item with nothing selected brings up its refusal, which shows that the
    // item reaches a real operation.
    m.choose(40);
    EXPECT_EQ(footer(), "No directory selected");
}

}  // namespace
