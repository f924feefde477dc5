/*
 * Prepares and shows the tool windows reached from the tree's menu. Some openers only show their
 * window, while others first set a footer or fill in a name taken from the selected regular files.
 * Those names come from a fresh walk that cannot fail or give a message.
 */
#include "filetree/tools_openers.h"

#include "core/openers.h"
#include "filetree/selection_walk.h"
#include "ui/windows/concatenate_files.h"
#include "ui/windows/copy_and_rename.h"
#include "ui/windows/copy_to_selected_directory.h"
#include "ui/windows/execute_unix_command.h"
#include "ui/windows/pack_unpack_tar.h"
#include "ui/windows/select_files.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// The selection once more, quietly: the menu item has checked it already.
SelectionWalk quiet_walk(ui::Window& w) {
    // With these rules an empty selection gives no nodes, a node without a record is passed over,
    // and one without status is kept as Other.
    WalkRules rules;
    rules.footer = &w;
    rules.clear_footer = false;
    rules.nothing_selected = nullptr;
    rules.no_record = WalkRules::NoRecord::Skip;
    rules.no_status_message = nullptr;
    return walk_selection(rules);
}

}  // namespace

void open_select_files() {
    show_popup(W().select_files);
}

void open_copy_to_selected() {
    show_popup(W().copy_to_selected);
}

void open_execute_command() {
    show_popup(W().execute_unix);
}

void open_copy_rename() {
    CopyAndRename& w = W().copy_and_rename;
    const SelectionWalk walk = quiet_walk(w);
    // Without a regular file in the selection the field keeps its earlier text.
    if (const WalkedNode* file = walk.last_file()) w.new_name.set(file->name);
    w.clear_footer();
    show_popup(w);
}

void open_tar_window() {
    PackUnpackUsingTar& w = W().tar;
    w.clear_footer();
    w.set_right_footer("Tar command executes in terminal window");
    show_popup(w);
}

void open_concatenate() {
    ConcatenateFiles& w = W().concatenate;
    const SelectionWalk walk = quiet_walk(w);
    // Every regular file proposes its name: the last one's stays.
    for (const WalkedNode& n : walk.nodes)
        if (n.is_regular()) w.output.set(n.name + ".cat");
    w.set_right_footer("Script will run in terminal window");
    show_popup(w);
}

}  // namespace plexa
