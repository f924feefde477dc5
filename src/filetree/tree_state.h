// What the file tree's operations share: the file record each node carries,
// the current node, the node a menu operation works on, and the trace. The
// handles become null when their node is destroyed, so none of them can name
// a node that is gone.
#pragma once

#include <string>

#include "ui/font.h"
#include "ui/tree_canvas.h"

namespace plexa {

// Made with its node and never changed: a renamed file gets a new node.
struct FileRecord : ui::TreeNodeData {
    FileRecord(std::string p, std::string n, int r)
        : path(std::move(p)), name(std::move(n)), root(r) {}
    std::string path;  // as built when the node was made
    std::string name;  // the label
    int root = 0;      // 1 for a root node
};

// Null for a null node or one that carries no file record.
const FileRecord* file_record(const ui::TreeNode* n);

// The node the scroll to the current node brings into view.
extern ui::TreeNodeRef GlobalObject;
// The node a tree-menu operation acts on.
extern ui::TreeNodeRef RECT_selected;

// A click puts its node in slot 0 and the position at 0; Back records each
// parent it moves to in the slot after the position; Forward goes back to the
// slot before it.
inline constexpr int kTraceSlots = 100;
struct Trace {
    ui::TreeNodeRef slots[kTraceSlots];
    int position = 0;
    void reset();
};
extern Trace TraceObjects;

// The File Tree Browser's drawing area.
ui::TreeCanvas& file_tree_canvas();

// The label font for a "Font Size" index (0 to 3): bold for directories.
const ui::Font& tree_font(int index, bool bold);

}  // namespace plexa
