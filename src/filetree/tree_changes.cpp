// The "File Operations :" items that change the disk from within the program
// (copy, copy from the file list, link, move, remove, replace) and put each
// change into the tree at once.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "filelist/shell_words.h"
#include "files/file_copy.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "filetree/tree_operations.h"
#include "filetree/tree_state.h"
#include "ui/services.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// Copies source into the destination node's directory as name, or as name
// "_NEW" when name is taken, and adds its leaf. False, with the footer's
// message, when nothing was copied; stop is set when the operation must end.
bool copy_into(const WalkedNode& dest, const std::string& name, const std::string& source,
               bool& stop) {
    std::string label = name;
    std::string target = join_path(dest.path, name);
    int r = copy_to_new(target, source);
    if (r == EEXIST) {
        label += "_NEW";
        target += "_NEW";
        r = copy_to_new(target, source);
        if (r == EEXIST) {
            tree_say("File alrerady exists");
            stop = true;
            return false;
        }
    }
    if (r != 0) {
        tree_say("Copy error");
        return false;
    }
    add_leaf(dest.node.get(), label, target);
    return true;
}

// node has a child for path: the tree shows that file already.
bool shows(const ui::TreeNode* node, const std::string& path) {
    if (!node) return false;
    for (const ui::TreeNode* c : node->children())
        if (const FileRecord* rec = file_record(c); rec && rec->path == path) return true;
    return false;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The walk of Copy and Move: the whole selection, exactly one directory (the
// destination, returned) and at least one regular file, else null after the
// footer said why.
const WalkedNode* destination(const SelectionWalk& walk, const char* no_files) {
    if (!walk.complete()) return nullptr;
    if (walk.directories != 1) {
        tree_say("Specify one destination directory");
        return nullptr;
    }
    if (walk.regulars == 0) {
        tree_say(no_files);
        return nullptr;
    }
    return walk.last_dir();
}

}  // namespace

void copy_file() {
    const SelectionWalk walk = walk_selection();
    const WalkedNode* dest = destination(walk, "No files to copy");
    if (!dest) return;
    for (const WalkedNode& n : walk.nodes) {
        if (!n.is_regular()) continue;
        bool stop = false;
        copy_into(*dest, n.name, n.path, stop);
        if (stop) return;
    }
}

void copy_file_from_list() {
    tree_browser().clear_footer();
    const FileListBrowser& list = W().file_list;
    if (list.directory.empty()) {
        tree_say("Source directory not defined");
        return;
    }
    if (list.file_name.empty()) {
        tree_say("Source file name not defined");
        return;
    }
    WalkRules rules;
    rules.nothing_selected = "No destination directory selected";
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    if (walk.directories != 1) {
        tree_say("Specify one destination directory");
        return;
    }
    if (walk.regulars != 0) {
        tree_say("Select source file from file list browser");
        return;
    }
    bool stop = false;
    copy_into(*walk.last_dir(), list.file_name.value(),
              join_path(list.directory.value(), list.file_name.value()), stop);
}

void add_link_symbolic() {
    SelectionWalk walk = walk_selection();
    if (!walk.complete()) return;
    if (walk.directories != 1) {
        tree_say("Specify one directory where to put the link");
        return;
    }
    if (walk.regulars != 1) {
        tree_say("Specify one file to link");
        return;
    }
    const WalkedNode& dir = *walk.last_dir();
    const WalkedNode& file = *walk.last_file();
    const std::string link_path = join_path(dir.path, file.name);
    if (path_exists(link_path)) {
        tree_say("File already exists");
        return;
    }
    // symlink never replaces: a name taken meanwhile fails with EEXIST.
    if (symlink(file.path.c_str(), link_path.c_str()) != 0) {
        tree_say(errno == EEXIST ? "File already exists" : "Link error");
        return;
    }
    add_leaf(dir.node.get(), file.name, link_path);
}

void move_file() {
    const SelectionWalk walk = walk_selection();
    const WalkedNode* dest = destination(walk, "No files to move");
    if (!dest) return;
    for (const WalkedNode& n : walk.nodes) {
        if (!n.is_regular()) continue;
        const std::string target = join_path(dest->path, n.name);
        if (path_exists(target)) {
            tree_say("File already exists");
            return;
        }
        int e = rename_no_replace(n.path, target);
        if (e == EEXIST) {
            tree_say("File already exists");
            return;
        }
        if (e != 0) {
            tree_say("Rename error");
            continue;
        }
        add_leaf(dest->node.get(), n.name, target);
        destroy_node(n.node.get());
        if (W().file_tree.current_file.value() == n.path) W().file_tree.current_file.set(target);
    }
}

void delete_file() {
    WalkRules rules;
    SelectionWalk walk = walk_selection(rules, true);
    if (walk.empty_selection) return;
    if (ui::notice(&tree_browser(), {"Remove file(s) ?"}, "Yes", "Cancel") != 1) return;
    for (const WalkedNode& n : walk.nodes) {
        if (!n.is_regular()) {
            tree_say("Not a regular file");
            return;
        }
        if (unlink(n.path.c_str()) != 0) {
            tree_say("File not deleted");
            continue;
        }
        destroy_node(n.node.get());
        if (W().file_tree.current_file.value() == n.path) W().file_tree.current_file.set("");
    }
    report_stop(walk, rules);
}

void replace_file() {
    WalkRules rules;
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    if (walk.directories != 1) {
        tree_say("Specify one destination directory");
        return;
    }
    const WalkedNode& dest = *walk.last_dir();
    bool overwrites = false;
    for (const WalkedNode& n : walk.nodes) {
        if (!n.is_regular()) continue;
        const std::string target = join_path(dest.path, n.name);
        // A file of the destination itself would be copied onto itself.
        if (same_file(n.path, target)) {
            tree_say("Can't replace a file by itself");
            return;
        }
        overwrites = overwrites || path_exists(target);
    }
    if (overwrites && ui::notice(&tree_browser(), {"Replace file(s) ?"}, "Yes", "Cancel") != 1)
        return;
    for (const WalkedNode& n : walk.nodes) {
        if (!n.is_regular()) continue;
        const std::string target = join_path(dest.path, n.name);
        tree_say("Replacing");
        if (file_copy(target, n.path) != 0) {
            tree_say("Copy error");
            return;
        }
        if (!shows(dest.node.get(), target)) add_leaf(dest.node.get(), n.name, target);
        tree_say("Double-click to refresh directory");
    }
}

}  // namespace plexa
