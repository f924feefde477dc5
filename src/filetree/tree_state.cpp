/*
 * Holds the node handles and the trace that the tree operations share, and looks up a node's file
 * record, the tree's canvas and the label font.
 */
#include "filetree/tree_state.h"

#include "core/globals.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace plexa {

ui::TreeNodeRef GlobalObject;
ui::TreeNodeRef RECT_selected;
Trace TraceObjects;

void Trace::reset() {
    for (ui::TreeNodeRef& s : slots) s.reset();
    position = 0;
}

const FileRecord* file_record(const ui::TreeNode* n) {
    return n ? dynamic_cast<const FileRecord*>(n->data()) : nullptr;
}

ui::TreeCanvas& file_tree_canvas() {
    return W().file_tree.canvas;
}

const ui::Font& tree_font(int index, bool bold) {
    // Index 1 and any index outside 0 to 3 take the default, so a font always comes back.
    switch (index) {
        case 0:
            return bold ? DS_font_extra_small_bold : DS_font_extra_small;
        case 2:
            return bold ? DS_font_medium_bold : DS_font_medium;
        case 3:
            return bold ? DS_font_large_bold : DS_font_large;
        default:
            return bold ? DS_font_small_bold : DS_font_small;
    }
}

}  // namespace plexa
