#include "filetree/file_tree.h"

#include "core/place_holders.h"
#include "filelist/file_status.h"
#include "filelist/operations.h"
#include "filetree/construction.h"
#include "filetree/interaction.h"
#include "filetree/tree_state.h"
#include "text/subst.h"
#include "ui/windows/windows.h"

namespace plexa {

void create_file_tree() {
    Windows& all = W();
    ui::TreeCanvas& tree = all.file_tree.canvas;
    tree.set_parent_distance(50);
    tree.set_tree_size(500, 300);
    tree.set_scrollable_size(500, 300);
    GlobalObject.reset();
    RECT_selected.reset();
    TraceObjects.reset();
    set_tree_selection_provider(file_tree_selected_name);

    all.file_list.copy_to_tree.notify = [](ui::Button&) { FileListCopyToTree(W().file_list); };
    all.file_status.set_selected.notify = [](ui::Button&) {
        FilePermissionsSetAll(W().file_status, tree_picks());
    };
    all.lookup_tree.set_root.notify = [](ui::Button&) {
        LookupDirectoriesSetRoot(W().lookup_tree);
    };
}

void LookupDirectoriesSetRoot(LookupTree& w) {
    w.clear_footer();
    SetRootDisplay(W().file_tree.root_dir.value());
}

void FileListCopyToTree(FileListBrowser& w) {
    ui::TreeCanvas& tree = file_tree_canvas();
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
