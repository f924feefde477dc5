// What clicks and double clicks on tree nodes do, bringing the current node
// into view, and how other windows read the tree's selection.
#pragma once

#include <string>
#include <vector>

#include "filelist/file_status.h"
#include "ui/tree_canvas.h"

namespace plexa {

// After a click changed the selection: each selected node's path goes into
// "Current File:", starts the trace, and refreshes the File Status window.
void single_click_proc(ui::TreeCanvas& tree, ui::TreeNode& node);
// With exactly one node selected: a directory is read afresh (its old children
// go first), a regular file opens in the text editor.
void dbl_click_proc(ui::TreeCanvas& tree, ui::TreeNode& node);

// One axis of the scroll to a node: the view start (scroll units) that
// centres position (pixels), kept within 0 .. object_length - view_length.
int centred_start(int position, int view_length, int object_length);
// Scrolls the drawing area so that GlobalObject is centred where possible.
void DisplaySelectedModule();
// Arms the window's scroll timer to call DisplaySelectedModule once.
void SetupTimerFileTree(int ms);

// The path of the one selected node; "" when none or several are selected,
// or a selected node has no record or no status. GetFileTreeName answers this.
std::string file_tree_selected_name();

// The selection, in order, as other windows take it.
std::vector<TreePick> tree_picks();

}  // namespace plexa
