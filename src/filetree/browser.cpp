/*
 * Turns button and menu presses of the tree browser into changes of its two text fields, its
 * canvas and the shell. The "Select Root" handlers fill root_dir, which FileTreeSetRoot later
 * hands to SetRootDisplay. The navigation handlers take a node from the canvas selection, store
 * its target in GlobalObject and then call DisplaySelectedModule. Going back and going forward
 * share TraceObjects: one stores a parent and raises position, the other reads the slot below and
 * lowers it.
 */
#include "filetree/browser.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/globals.h"
#include "core/openers.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "filelist/lookup.h"
#include "filetree/construction.h"
#include "filetree/interaction.h"
#include "filetree/tree_state.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/services.h"
#include "ui/windows/base_window.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/plot_setup.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

using Axis = ui::TreeCanvas::Axis;

FileTreeBrowser& win() {
    return W().file_tree;
}
ui::TreeCanvas& tree() {
    return W().file_tree.canvas;
}

// Clears the footer, as most handlers do first.
FileTreeBrowser& fresh() {
    FileTreeBrowser& w = win();
    w.clear_footer();
    return w;
}

void say(const char* text) {
    win().set_left_footer(text);
}

// The result is a reference, so a node without a record needs a lasting empty string to refer to.
const std::string& path_of(const ui::TreeNode* n) {
    static const std::string none;
    const FileRecord* r = file_record(n);
    return r ? r->path : none;
}

// A record with root == 1 makes its node a root even if the canvas gives it a parent. The record
// may be null, n may not.
bool is_root(const ui::TreeNode* n) {
    const FileRecord* r = file_record(n);
    return !n->parent() || (r && r->root == 1);
}

// The one node selected, or null after the footer said why not.
ui::TreeNode* single_selected(const char* not_one) {
    const ui::TreeCanvas& t = tree();
    if (t.selection_count() == 0) {
        say("No instance selected");
        return nullptr;
    }
    if (t.selection_count() != 1) {
        say(not_one);
        return nullptr;
    }
    return t.first_selected();
}

// The view start that shows the far end: 900 long in a view of 600 gives 300, and a drawing that
// fits gives 0 instead of a negative start.
int scroll_end(Axis a) {
    const ui::TreeCanvas& t = tree();
    return std::max(0, t.object_length(a) - t.view_length(a));
}

void scroll_to(int h, int v) {
    tree().set_view_start(Axis::Horizontal, h);
    tree().set_view_start(Axis::Vertical, v);
}

void scroll_by(Axis a, int delta) {
    ui::TreeCanvas& t = tree();
    // Near the beginning a step is cut short: from 30, a delta of -40 gives -10, which becomes 0.
    int v = std::clamp(t.view_start(a) + delta, 0, t.object_length(a));
    t.set_view_start(a, v);
}

}  // namespace

void FileTreeSelectCurrent() {
    FileTreeBrowser& w = fresh();
    const std::string& cwd = W().base.cwd.value();
    // An empty "Cwd:" returns before the set, so the root field keeps its text.
    if (cwd.empty()) {
        say("Directory name not specified");
        return;
    }
    w.root_dir.set(cwd);
}

void FileTreeSelectParent() {
    FileTreeBrowser& w = fresh();
    std::string parent = getdirname(W().base.cwd.value());
    if (parent.empty()) {
        say("Directory name not specified");
        return;
    }
    w.root_dir.set(parent);
}

void FileTreeSelectSelected() {
    FileTreeBrowser& w = fresh();
    std::string s = ui::selection();
    if (s.empty()) {
        say("No selection made or selection too long");
        return;
    }
    // The limit counts the selected text before expansion; exactly 1000 bytes still pass.
    if (s.size() > 1000) {
        say("Selection too long");
        return;
    }
    w.root_dir.set(expand_path(s));
}

void FileTreeSelectHome() {
    win().root_dir.set(home_dir);
}

void FileTreeSetRoot() {
    fresh();
    SetRootDisplay(win().root_dir.value());
}

void FileTreeSetRootFromFile() {
    fresh();
    SetRootDisplay(win().current_file.value());
}

// The loop asks for first_selected() anew each turn because destroying a node takes its branch
// along, and that branch may hold other selected nodes. A list saved beforehand could name nodes
// already gone.
void FileTreeClearTree() {
    FileTreeBrowser& w = fresh();
    ui::TreeCanvas& t = w.canvas;
    if (t.selection_count() == 0) {
        say("No tree selected");
        return;
    }
    w.current_file.set("");
    w.set_busy(true);
    // From here the busy state and the suspended repaint must both be undone before leaving; the
    // early return above comes before either is set.
    t.suspend_repaint();
    t.set_tree_size(t.viewport_width(), t.viewport_height());
    while (ui::TreeNode* n = t.first_selected()) t.destroy(n);
    // Measured after the loop, so the scroll area fits the trees that remain. FileTreeClearAll
    // uses the viewport size here, as it leaves none.
    t.set_scrollable_size(t.tree_width(), t.tree_height());
    t.resume_repaint();
    w.set_busy(false);
}

void FileTreeClearAll() {
    FileTreeBrowser& w = fresh();
    ui::TreeCanvas& t = w.canvas;
    // Emptied even when no tree is displayed, whereas FileTreeClearTree keeps the field if nothing
    // is selected.
    w.current_file.set("");
    if (t.roots().empty()) {
        say("No file trees displayed");
        return;
    }
    w.set_busy(true);
    t.suspend_repaint();
    t.set_tree_size(t.viewport_width(), t.viewport_height());
    while (!t.roots().empty()) t.destroy(t.roots().front());
    t.set_scrollable_size(t.viewport_width(), t.viewport_height());
    t.resume_repaint();
    w.set_busy(false);
}

void FileTreeLookup() {
    fresh();
    open_tree_lookup_window();
}

void FileTreeUp() {
    FileTreeBrowser& w = win();
    std::string dir = expand_path(w.root_dir.value());
    if (dir.empty()) {
        say("Illegal file name");
        return;
    }
    dir = replace_dot(dir, startup_dir);
    // The field is set twice: now to the expanded path, which stays there if stat fails, and below
    // to the parent. If getdirname gives nothing, the expanded path stays as well.
    w.root_dir.set(dir);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
        say("Illegal directory");
        return;
    }
    std::string parent = getdirname(dir);
    if (!parent.empty()) w.root_dir.set(parent);
}

void FileTreeSetDirectory() {
    FileTreeBrowser& w = fresh();
    const std::string& dir = w.current_file.value();
    if (dir.empty()) {
        say("Directory name not specified");
        return;
    }
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
        say("Illegal directory");
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        say("Not a directory");
        return;
    }
    // Quoting for the shell comes first, then typed_keys guards control bytes from the line
    // editor. In the other order the quoting would treat the added keys as part of the name.
    const std::string command =
        "cd \"" + typed_keys(quote_in_double(dir, shell_is_csh(shell_name))) + "\"";
    type_into_shell(command + "\n");
    set_last_command(command);
    SetupTimer(500);
}

void FileTreePlot() {
    fresh();
    PlotSetup& p = W().plot_setup;
    p.clear_footer();
    show_popup(p);
}

void FileTreeGoBack() {
    FileTreeBrowser& w = fresh();
    ui::TreeNode* n = single_selected("Selected one instance to trace back");
    if (!n) return;
    if (is_root(n)) {
        say("Already at the root");
        return;
    }
    ui::TreeNode* parent = n->parent();
    GlobalObject = parent;
    // Moves the selection up one node: the parent is selected and the node left behind is
    // deselected.
    w.canvas.select(parent);
    w.canvas.select(n, false);
    DisplaySelectedModule();
    w.current_file.set(path_of(parent));
    // The move is already done when the trace turns out full; only its recording is dropped.
    // Position is raised before the store, so a step from position 0 fills slot 1.
    if (TraceObjects.position < kTraceSlots - 1) {
        TraceObjects.slots[++TraceObjects.position] = parent;
    } else {
        say("Can't store more traces");
    }
}

void FileTreeGoForward() {
    FileTreeBrowser& w = fresh();
    ui::TreeNode* n = single_selected("Selected one instance to trace forward");
    if (!n) return;
    // The target comes from the trace, not from the selected node. With position 2 the node in
    // slot 1 is shown and position becomes 1. The test for position > 0 keeps the index from going
    // below the array.
    ui::TreeNode* back =
        TraceObjects.position > 0 ? TraceObjects.slots[TraceObjects.position - 1].get() : nullptr;
    if (!back) {
        // A slot whose node was destroyed ends the trace as well.
        TraceObjects.position = 0;
        say("End of trace");
        return;
    }
    GlobalObject = back;
    w.canvas.select(n, false);
    w.canvas.select(back);
    DisplaySelectedModule();
    w.current_file.set(path_of(back));
    --TraceObjects.position;
}

void FileTreeFindSelection() {
    fresh();
    // Several selected nodes are no error here: the one last_selected() returns is used, and the
    // selection itself is not changed.
    ui::TreeNode* last = tree().last_selected();
    if (!last) {
        say("No selection made");
        return;
    }
    GlobalObject = last;
    DisplaySelectedModule();
}

void FileTreeFindRoot() {
    fresh();
    ui::TreeNode* last = tree().last_selected();
    if (!last) {
        say("No selection made");
        return;
    }
    // A root is mapped to null without calling GetRootObject, so both ways of having nowhere to go
    // share one message.
    ui::TreeNode* root = is_root(last) ? nullptr : GetRootObject(last);
    if (!root) {
        say("Already at the root");
        return;
    }
    GlobalObject = root;
    DisplaySelectedModule();
}

void FileTreeTraceBack() {
    fresh();
    ui::TreeNode* n = single_selected("Selected one instance to trace back");
    if (!n) return;
    if (is_root(n)) {
        say("Already at the root");
        return;
    }
    ui::TreeCanvas& t = tree();
    t.suspend_repaint();
    // Adds each ancestor to the selection and leaves n selected, marking the whole path. The root
    // test comes after select so that the root is included; a node whose record marks it as root
    // ends the climb even with a parent above.
    for (ui::TreeNode* a = n->parent(); a; a = a->parent()) {
        t.select(a);
        if (is_root(a)) break;
    }
    t.resume_repaint();
}

void FileTreeSelectAll() {
    fresh();
    ui::TreeCanvas& t = tree();
    if (t.selection_count() == 0) {
        say("No instance selected");
        return;
    }
    t.suspend_repaint();
    for (ui::TreeNode* n : t.selection()) SelectAllNodes(n);
    t.resume_repaint();
}

void FileTreeTopLeft() {
    fresh();
    scroll_to(0, 0);
}

void FileTreeTopRight() {
    fresh();
    scroll_to(scroll_end(Axis::Horizontal), 0);
}

void FileTreeBottomLeft() {
    fresh();
    scroll_to(0, scroll_end(Axis::Vertical));
}

void FileTreeBottomRight() {
    fresh();
    scroll_to(scroll_end(Axis::Horizontal), scroll_end(Axis::Vertical));
}

void FileTreeScrollRight() {
    fresh();
    scroll_by(Axis::Horizontal, 40);
}

void FileTreeScrollLeft() {
    fresh();
    scroll_by(Axis::Horizontal, -40);
}

void FileTreeScrollUp() {
    fresh();
    scroll_by(Axis::Vertical, -20);
}

void FileTreeScrollDown() {
    fresh();
    scroll_by(Axis::Vertical, 20);
}

void FileTreeRefresh() {
    ui::TreeCanvas& t = tree();
    t.suspend_repaint();
    // The margin of 20 is added to the tree's own size, not to the current scroll area, so
    // repeated presses do not add up.
    t.set_scrollable_size(t.tree_width() + 20, t.tree_height() + 20);
    t.resume_repaint();
}

void FileTreeFullSize() {
    FileTreeBrowser& w = win();
    const BaseWindow& base = W().base;
    w.move(base.x(), base.y());
    w.resize(1267, 986);
    // Uses show(), since show_popup() would put the window at the popup position and undo the move
    // above.
    w.show();
}

void FileTreeNormalSize() {
    FileTreeBrowser& w = win();
    w.resize(1000, 650);
    show_popup(w);
}

void FileTreeIconify() {
    W().base.set_iconic(true);
}

}  // namespace plexa
