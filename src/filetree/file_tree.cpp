/*
 * Connects the file tree to the rest of the program. Start-up sizes the canvas, clears the shared
 * node references and registers the function that reports the selected path. The remaining
 * functions serve buttons of the directory lookup and file list windows, which either give the
 * tree a root through SetRootDisplay or add leaves for copied files.
 */
#include "filetree/file_tree.h"

#include "core/openers.h"
#include "core/place_holders.h"
#include "filelist/browser.h"
#include "filelist/operations.h"
#include "filetree/construction.h"
#include "filetree/interaction.h"
#include "filetree/tree_state.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/file_tree_setup.h"
#include "ui/windows/lookup_directories.h"
#include "ui/windows/windows.h"

namespace plexa {

void create_file_tree() {
    Windows& all = W();
    ui::TreeCanvas& tree = all.file_tree.canvas;
    tree.set_parent_distance(50);
    tree.set_tree_size(500, 300);
    tree.set_scrollable_size(500, 300);
    // The shared references start out empty; DisplaySelectedModule, for one, does nothing while
    // GlobalObject is null.
    GlobalObject.reset();
    RECT_selected.reset();
    TraceObjects.reset();
    set_tree_selection_provider(file_tree_selected_name);
}

void LookupDirectoriesSetRoot(LookupTree& w) {
    w.clear_footer();
    SetRootDisplay(W().file_tree.root_dir.value());
}

void FileListMangerSetRoot(FileListBrowser& w) {
    w.clear_footer();
    if (w.directory.empty()) {
        w.set_left_footer("Directory not defined");
        return;
    }
    std::string path = picked_directory(w);
    if (path.empty()) return;
    remove_trailing_slashes(path);
    FileTreeBrowser& tree = W().file_tree;
    if (!tree.shown()) show_popup(tree);
    SetRootDisplay(path);
}

void FileListCopyToTree(FileListBrowser& w) {
    ui::TreeCanvas& tree = file_tree_canvas();
    // Taken before any copying starts. The callback's i indexes this list, so its order must match
    // that of tree_picks().
    const std::vector<ui::TreeNode*> nodes = tree.selection();
    const int font = W().file_tree_setup.font_size.value();
    FileListManagerCopyToTree(w, tree_picks(),
                              [&](size_t i, const std::string& leaf, const std::string& path) {
                                  tree.suspend_repaint();
                                  AddOneLeaf(leaf, path, tree, nodes[i], 0, font);
                                  tree.resume_repaint();
                              });
}

}  // namespace plexa
