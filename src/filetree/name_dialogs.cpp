#include "filetree/name_dialogs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/openers.h"
#include "filelist/listing.h"
#include "filelist/shell_words.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "filetree/tree_state.h"
#include "text/strutil.h"
#include "ui/windows/add_new_directory.h"
#include "ui/windows/add_rename_save.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace plexa {

// The one parent directory of a new entry, or null after the footer said why.
const WalkedNode* parent_directory(ui::Window& w, SelectionWalk& walk) {
    // The walk reports into the caller's window and does not clear its footer, since typed_name
    // has done that. The caller owns walk because the add buttons ask it for last_dir() again once
    // the entry exists.
    WalkRules rules;
    rules.footer = &w;
    rules.clear_footer = false;
    rules.nothing_selected = "No directory selected";
    rules.no_record_message = "Illegal directory";
    rules.no_status_message = "Illegal directory";
    walk = walk_selection(rules);
    if (!walk.complete()) return nullptr;
    // All three counts are tested, so one directory selected together with a file or a second
    // directory is refused too.
    if (walk.directories != 1 || walk.regulars != 0 || walk.count() != 1) {
        w.set_left_footer("Select one parent directory");
        return nullptr;
    }
    return walk.last_dir();
}

// The typed name, or "" after the footer refused it.
std::string typed_name(ui::Window& w, const ui::Text& field, const char* empty) {
    w.clear_footer();
    const std::string& name = field.value();
    if (name.empty()) {
        w.set_left_footer(empty);
        return {};
    }
    // bad_entry_name returns an empty string, not null, for an acceptable name, hence the test of
    // the first character.
    if (const char* bad = bad_entry_name(name); *bad) {
        w.set_left_footer(bad);
        return {};
    }
    return name;
}

namespace {

// The typed name for an entry of the one selected directory and its path,
// or false after the footer said why not (the path taken is refused with
// taken).
bool new_entry(ui::Window& w, const ui::Text& field, const char* empty, const char* taken,
               SelectionWalk& walk, std::string& name, std::string& path) {
    // The name is checked before the selection, so with both at fault the footer speaks of the
    // name.
    name = typed_name(w, field, empty);
    if (name.empty()) return false;
    const WalkedNode* dir = parent_directory(w, walk);
    if (!dir) return false;
    path = join_path(dir->path, name);
    if (path_exists(path)) {
        w.set_left_footer(taken);
        return false;
    }
    return true;
}

}  // namespace

void open_rename_window(NodeKind kind, const char* illegal, const char* not_one) {
    WalkRules rules;
    rules.clear_footer = false;
    rules.nothing_selected = "No file selected";
    rules.no_record_message = illegal;
    rules.no_status_message = illegal;
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    // The window renames the one node selected: with more, which one would
    // be renamed is not what the check saw.
    if (walk.count() != 1 || walk.last()->kind != kind) {
        tree_say(not_one);
        return;
    }
    // Compared as text with the root field, so only the same spelling of the path is recognised as
    // the root.
    if (walk.last()->path == tree_browser().root_dir.value()) {
        tree_say("Root directory can not be renamed");
        return;
    }
    AddRenameSave& w = W().add_rename_save;
    w.new_name.set(walk.last()->name);
    tree_browser().clear_footer();
    show_popup(w);
}

void Rename_file_button() {
    AddRenameSave& w = W().add_rename_save;
    const std::string name = typed_name(w, w.new_name, "New name not defined");
    if (name.empty()) return;
    WalkRules rules;
    rules.footer = &w;
    rules.clear_footer = false;
    rules.nothing_selected = "No file selected";
    rules.no_record = WalkRules::NoRecord::Skip;
    rules.no_status_message = nullptr;
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    // Renaming several nodes to one name would act on whichever came last.
    if (walk.count() != 1) {
        w.set_left_footer(walk.count() == 0 ? "No file selected"
                                            : "Select one file or directory to rename");
        return;
    }
    const WalkedNode& old = *walk.last();
    const std::string to = join_path(getdirname(old.path), name);
    if (path_exists(to)) {
        w.set_left_footer("File or directory already exists");
        return;
    }
    if (int e = rename_no_replace(old.path, to); e != 0) {
        if (e == EEXIST)
            w.set_left_footer("File or directory already exists");
        else
            display_error_message(tree_browser(), e);
        return;
    }
    ui::TreeNode* parent = old.node ? old.node->parent() : nullptr;
    ui::TreeNode* renamed = add_leaf(parent, name, to, old.root);
    destroy_node(old.node.get());
    // The new name takes its place in the byte order the directory is read in.
    if (renamed && parent) {
        size_t at = 0;
        for (const ui::TreeNode* n : parent->children())
            if (n != renamed && n->label() < name) ++at;
        file_tree_canvas().move_to(renamed, at);
    }
    FileTreeBrowser& tree = W().file_tree;
    if (tree.current_file.value() == old.path) tree.current_file.set(to);
}

void Add_file_button() {
    AddRenameSave& w = W().add_rename_save;
    SelectionWalk walk;
    std::string name, path;
    if (!new_entry(w, w.new_name, "File name not defined", "File already exists", walk, name, path))
        return;
    // O_EXCL makes creation fail if anything, even a dangling link, has the name by now. The mode
    // 0666 is reduced by the umask.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        w.set_left_footer(errno == EEXIST ? "File already exists" : "Add file error");
        return;
    }
    close(fd);
    add_leaf(walk.last_dir()->node.get(), name, path);
}

void Add_new_directory() {
    AddNewDirectory& w = W().add_new_directory;
    SelectionWalk walk;
    std::string name, path;
    if (!new_entry(w, w.directory_name, "Directory name not defined", "Directory already exists",
                   walk, name, path))
        return;
    if (mkdir(path.c_str(), 0755) != 0) {
        if (errno == EEXIST)
            w.set_left_footer("Directory already exists");
        else
            display_error_message(tree_browser(), errno);
        return;
    }
    add_leaf(walk.last_dir()->node.get(), name, path);
}

}  // namespace plexa
