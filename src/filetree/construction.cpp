/*
 * Turns directory text and directory reads into nodes on the tree canvas. SetRootDisplay resolves
 * the text, makes a root through AddOneLeaf and passes it to AddInstanceNames, which reads one
 * level with read_tree_entries. That level then becomes leaves, again through AddOneLeaf, or goes
 * to the File List Browser when it is too large. Each node made here carries a FileRecord with its
 * path and root number; expansion and root lookup work from that record, so a node without one
 * cannot be expanded.
 */
#include "filetree/construction.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "core/globals.h"
#include "core/openers.h"
#include "core/quicksort.h"
#include "filelist/browser.h"
#include "filelist/listing.h"
#include "filetree/interaction.h"
#include "filetree/tree_state.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// A path longer than a path buffer holds has no status here: cut short it
// would name another file.
bool status_of(const std::string& path, struct stat& st) {
    // The length test comes first, so stat never sees a path over kMaxLine. stat follows symbolic
    // links: st describes the target, and a dangling link has no status.
    return path.size() <= kMaxLine && stat(path.c_str(), &st) == 0;
}

// A path without status also gives false, which is why such an entry still counts as shown when
// only directories are wanted.
bool is_regular(const std::string& path) {
    struct stat st;
    return status_of(path, st) && S_ISREG(st.st_mode);
}

void footer(const std::string& text) {
    W().file_tree.set_left_footer(text);
}

void counts(int total, int shown) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Total number of files : %d. Files displayed : %d", total,
                  shown);
    footer(buf);
}

// The directory's full listing goes to the File List Browser instead.
void hand_off(const std::string& dir) {
    FileListBrowser& fl = W().file_list;
    int count = 0;
    switch (relist(fl, dir, count)) {
        case kCantOpen:
            footer("Can't open directory");
            break;
        case kTooMany:
            footer("Too many files to sort");
            delete_all(fl.list);
            break;
        default:
            fl.directory.set(dir);
            fl.file_name.set("");
            fl.clear_footer();
            show_popup(fl);
            footer("Files displayed in File List Manager");
            show_count(fl, count);
            break;
    }
}

}  // namespace

bool read_tree_entries(const std::string& dir, bool dot_files, bool dirs_only, TreeEntries& out) {
    out = TreeEntries{};
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    // The bound is on kept names, not on entries read, so hidden dot files use up no slots. Once
    // it is reached, total covers only the entries read so far.
    while (out.names.size() < static_cast<size_t>(kTreeNameSlots)) {
        const dirent* e = readdir(d);
        if (!e) break;
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == '.' || name[1] == '\0')) continue;
        ++out.total;
        if (name[0] == '.' && !dot_files) continue;
        // The name is kept before the dirs_only test, so names can be longer than shown. With
        // dirs_only, 3 directories and 5 regular files give total 8, 8 names and shown 3;
        // AddInstanceNames has to repeat the test when it adds leaves.
        out.names.emplace_back(name);
        if (dirs_only && is_regular(dir + "/" + name)) continue;
        ++out.shown;
    }
    closedir(d);
    out.capped = out.names.size() == static_cast<size_t>(kTreeNameSlots);
    return true;
}

void SetRootDisplay(std::string text) {
    FileTreeBrowser& w = W().file_tree;
    if (text.empty()) {
        footer("Root directory name not specified");
        return;
    }
    std::string expanded = expand_path(text);
    if (expanded.empty()) {
        footer("Illegal file name");
        return;
    }
    // current keeps any trailing slash and later goes to current_file, while the stripped path
    // names the root. The path is checked before root_dir or the tree changes, so a refused one
    // leaves both as they were.
    const std::string current = replace_dot(expanded, startup_dir);
    std::string path = current;
    remove_trailing_slashes(path);
    struct stat st;
    if (!status_of(path, st)) {
        footer("Illegal directory");
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        footer("Not a directory");
        return;
    }
    w.root_dir.set(path);
    const int font = w.font_size.value();
    {
        ui::BusyWhile busy(w);
        w.canvas.suspend_repaint();
        ui::TreeNode* root = AddOneLeaf(get_name(path), path, w.canvas, nullptr, 1, font);
        if (root) {
            // Set only when the root was made; otherwise GlobalObject keeps its earlier value.
            GlobalObject = root;
            AddInstanceNames(root);
        }
        w.current_file.set(current);
        w.canvas.resume_repaint();
    }
    SetupTimerFileTree(500);
}

void AddInstanceNames(ui::TreeNode* node) {
    FileTreeBrowser& w = W().file_tree;
    ui::TreeCanvas& tree = w.canvas;
    const FileRecord* rec = file_record(node);
    if (!rec) {
        footer("File not found");
        return;
    }
    const bool dirs_only = w.directories_only.value() == 1;
    const int font = w.font_size.value();
    const std::string dir = rec->path;
    TreeEntries e;
    if (!read_tree_entries(dir, w.show_dot_files.value() == 1, dirs_only, e)) {
        footer("Not a directory");
        return;
    }
    if (e.capped) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Not all files have been read. Maximum number : %d",
                      kTreeNameSlots);
        footer(buf);
    }
    if (e.names.empty()) {
        counts(e.total, 0);
        return;
    }
    // The limit applies to shown, not total. With directories only and a limit of 100, 150 entries
    // of which 120 are regular files give shown 30 and are expanded here.
    if (e.shown > w.max_files.value()) {
        hand_off(dir);
        return;
    }
    if (e.shown > 0) {
        // The bounds are inclusive, hence size minus one; shown above zero guarantees at least one
        // name.
        quicksort(e.names, 0, static_cast<int>(e.names.size()) - 1);
        tree.set_tree_size(tree.viewport_width(), tree.viewport_height());
        tree.suspend_repaint();
        for (const std::string& name : e.names) {
            std::string path = dir + "/" + name;
            if (dirs_only && is_regular(path)) continue;
            AddOneLeaf(name, path, tree, node, 0, font);
        }
        tree.resume_repaint();
        tree.set_scrollable_size(tree.tree_width(), tree.tree_height());
    }
    counts(e.total, e.shown);
}

ui::TreeNode* AddOneLeaf(const std::string& label, const std::string& path, ui::TreeCanvas& tree,
                         ui::TreeNode* parent, int root, int font_index) {
    struct stat st;
    if (!status_of(path, st)) {
        footer("Illegal file");
        return nullptr;
    }
    return tree.add_node(parent, label, tree_font(font_index, S_ISDIR(st.st_mode)),
                         std::make_unique<FileRecord>(path, label, root));
}

// Climbs to the nearest ancestor whose record has a nonzero root, or failing that to the topmost
// node. With A (root 1) over B over C, both B and C give A, and A gives null.
ui::TreeNode* GetRootObject(ui::TreeNode* node) {
    if (!node) return nullptr;
    const FileRecord* r = file_record(node);
    if (r && r->root == 1) return nullptr;
    ui::TreeNode* n = node;
    while (n->parent()) {
        n = n->parent();
        r = file_record(n);
        if (r && r->root != 0) return n;
    }
    return n == node ? nullptr : n;
}

void SelectAllNodes(ui::TreeNode* node) {
    if (!node) return;
    ui::TreeCanvas& tree = file_tree_canvas();
    for (ui::TreeNode* c : node->children()) tree.select(c);
}

void resize(ui::TreeCanvas& area, int width, int height) {
    area.set_tree_size(width, height);
}

}  // namespace plexa
