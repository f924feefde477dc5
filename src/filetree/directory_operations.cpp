// The "Directory Operations :" and "Auxiliary Operations :" items.
#include <unistd.h>

#include <cerrno>

#include "core/openers.h"
#include "filelist/file_status.h"
#include "filelist/listing.h"
#include "filetree/construction.h"
#include "filetree/name_dialogs.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "filetree/tools_openers.h"
#include "filetree/tree_operations.h"
#include "filetree/tree_state.h"
#include "text/strutil.h"
#include "ui/services.h"
#include "ui/windows/add_new_directory.h"
#include "ui/windows/bookmark_definition.h"
#include "ui/windows/file_status.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// Types one command per selected directory into the shell, where "." is the shell's own current
// directory. The verb must end in a space because the path is appended directly. A node that is no
// directory ends the loop, but commands typed for earlier nodes stay typed.
void dir_to_work(const char* verb) {
    WalkRules rules;
    rules.nothing_selected = "No file selected";
    SelectionWalk walk = walk_selection(rules, true);
    for (const WalkedNode& n : walk.nodes) {
        if (!n.is_directory()) {
            tree_say("Not a directory");
            return;
        }
        if (!type_and_record(std::string(verb) + typed_word(n.path) + " .\n")) return;
    }
    report_stop(walk, rules);
}

}  // namespace

void copy_dir_to_work() {
    dir_to_work("cp -r ");
}

void move_dir_to_work() {
    dir_to_work("mv ");
}

void add_directory() {
    show_popup(W().add_new_directory);
}

void rename_directory() {
    open_rename_window(NodeKind::Directory, "Illegal directory", "Select one directory to rename");
}

void delete_directory() {
    WalkRules rules;
    rules.nothing_selected = "No directory selected";
    rules.no_record_message = "Illegal directory";
    rules.no_status_message = nullptr;
    SelectionWalk walk = walk_selection(rules, true);
    if (walk.empty_selection) return;
    if (ui::notice(&tree_browser(), {"Remove directory ?"}, "Yes", "Cancel") != 1) return;
    for (const WalkedNode& n : walk.nodes) {
        if (rmdir(n.path.c_str()) != 0) {
            display_error_message(tree_browser(), errno);
            continue;
        }
        destroy_node(n.node.get());
        if (W().file_tree.current_file.value() == n.path) W().file_tree.current_file.set("");
    }
    report_stop(walk, rules);
}

void add_bookmark() {
    WalkRules rules;
    rules.nothing_selected = "No file selected";
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    if (walk.count() != 1) {
        tree_say("Select one file to bookmark");
        return;
    }
    const std::string& path = walk.last()->path;
    // The type is checked before the bookmark window is touched, so a refused file leaves the
    // window's earlier contents alone.
    int type = GetFileType(path);
    if (type < 0) {
        tree_say("Illegal file");
        return;
    }
    BookmarkDefinition& b = W().bookmark_definition;
    b.bookmarked_file.set(path);
    b.bookmark_name.set("");
    b.file_type.set(type);
    b.clear_footer();
    show_popup(b);
}

// Collapses a branch by destroying its node, descendants included, and adding a fresh childless
// leaf for the same path. AddOneLeaf links that leaf as the parent's last child, so the entry can
// move below its siblings.
void clear_branch() {
    WalkRules rules;
    rules.nothing_selected = "No branch selected";
    rules.no_status_message = nullptr;
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    if (walk.count() != 1) {
        tree_say("Select one branch to cut");
        return;
    }
    const WalkedNode& n = *walk.last();
    // A root has no parent to hang the new leaf on, so it cannot be cleared this way.
    ui::TreeNode* parent = n.node ? n.node->parent() : nullptr;
    if (!file_record(parent)) {
        tree_say("No root found");
        return;
    }
    ui::TreeCanvas& tree = file_tree_canvas();
    FileTreeBrowser& w = tree_browser();
    w.set_busy(true);
    tree.suspend_repaint();
    tree.destroy(n.node.get());
    // name and path come from the walk's entry, since the tree node they describe was destroyed
    // just above. Root number 0 marks an ordinary node.
    AddOneLeaf(n.name, n.path, tree, parent, 0, w.font_size.value());
    tree.set_scrollable_size(tree.tree_width(), tree.tree_height());
    tree.resume_repaint();
    w.set_busy(false);
}

void display_status() {
    FileStatus& status = W().file_status;
    FileTreeBrowser& w = tree_browser();
    status.file_name.set("");
    // The footers are cleared first, so that what the refresh reports stays.
    status.clear_footer();
    w.clear_footer();
    WalkRules rules;
    rules.clear_footer = false;
    rules.nothing_selected = nullptr;
    rules.no_record = WalkRules::NoRecord::Skip;
    rules.no_status_message = nullptr;
    SelectionWalk walk = walk_selection(rules);
    // With several nodes selected, the last one walked supplies the status. With none, the old
    // details are cleared, and the window is shown either way.
    if (const WalkedNode* last = walk.last()) {
        status.file_name.set(last->path);
        GetFilePermissions(w, last->path);
        GetFileStatus(w, last->path, last->name);
    } else {
        ClearFileStatus();
    }
    status.set_right_footer("Click a file name to display status");
    show_popup(status);
}

void make_tar_file() {
    open_tar_window();
}

void select_files() {
    open_select_files();
}

void set_new_root() {
    WalkRules rules;
    rules.nothing_selected = "No directory selected";
    rules.no_record_message = "Illegal directory";
    rules.no_status_message = "Illegal directory";
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    // Files are tested before the directory count, so one directory selected together with one
    // file gives "Not a directory", while two directories give "Select one directory".
    if (walk.regulars != 0) {
        tree_say("Not a directory");
        return;
    }
    if (walk.directories != 1) {
        tree_say("Select one directory");
        return;
    }
    SetRootDisplay(walk.last_dir()->path);
}

}  // namespace plexa
