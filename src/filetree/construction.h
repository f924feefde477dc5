// Building the file tree: roots, the one-level expansion of a directory node,
// single nodes, and the small queries over them. Every outcome is reported in
// the File Tree Browser's left footer.
#pragma once

#include <string>
#include <vector>

#include "ui/tree_canvas.h"

namespace plexa {

// At most this many names are read from one directory.
inline constexpr int kTreeNameSlots = 10000;

// One read of a directory for the tree, in directory order. Names beginning
// with two dots, and ".", are neither kept nor counted; other dot names count
// in total and are kept only with dot_files. shown counts the kept names
// except regular files when dirs_only is set (an entry without status is
// shown). Returns false when the directory cannot be opened.
struct TreeEntries {
    int total = 0, shown = 0;
    std::vector<std::string> names;  // kept, in directory order
    bool capped = false;             // kTreeNameSlots names were kept
};
bool read_tree_entries(const std::string& dir, bool dot_files, bool dirs_only, TreeEntries& out);

// Makes a new root for the directory text (expanded, "." against the start-up
// directory, trailing slashes removed) and expands it. Other roots stay.
void SetRootDisplay(std::string text);

// Reads node's directory and links a child per shown entry in byte order of
// the names, or, with more than "Max Files" to show, hands the directory to
// the File List Browser and leaves the tree alone. The caller removes old
// children first.
void AddInstanceNames(ui::TreeNode* node);

// A node for path labelled label, the last child of parent (a root when
// parent is null), in the label font of font_index: bold when path is a
// directory. Null, with "Illegal file", when path has no status.
ui::TreeNode* AddOneLeaf(const std::string& label, const std::string& path, ui::TreeCanvas& tree,
                         ui::TreeNode* parent, int root, int font_index);

// The root of node's tree; null when node is itself a root.
ui::TreeNode* GetRootObject(ui::TreeNode* node);

// Selects every direct child of node.
void SelectAllNodes(ui::TreeNode* node);

// The drawing area's resize handler: the tree object takes the new size.
void resize(ui::TreeCanvas& area, int width, int height);

}  // namespace plexa
