// Selecting nodes of the tree by name below one directory node, and copying a
// named file into the one directory selected in the tree.
#pragma once

#include <string>
#include <string_view>

#include "ui/tree_canvas.h"

struct SelectFiles;
struct CopyToSelectedDirectory;

namespace plexa {

// The Select Files window's "Select": every loaded node below the one
// selected directory whose name matches "Search String:" is selected, and the
// directory itself is deselected.
void SelectFilesSelectButton(SelectFiles& w);

// Where a match is looked for: anywhere, at the beginning, at the end.
enum MatchMode { MatchAll = 0, MatchBeginning = 1, MatchEnd = 2 };
// At the end means: of the occurrences found scanning from the start, each
// search resuming after the last one, one ends the name ("aaa" does not end
// with "aa" in this sense).
bool name_matches(std::string_view name, std::string_view pattern, int mode);

// Selects the matching children of dir (and, when recursive, of every loaded
// node below it) whose kind suits target (0 all, 1 regular files, 2
// directories). case_flag 0 compares the lower-cased names with pattern,
// which the caller lower-cased too. top resets the count; the count of
// selections so far is returned. A node already selected is counted again.
int SelectFilesInTree(ui::TreeNode* dir, ui::TreeCanvas& tree, const std::string& pattern, int mode,
                      int case_flag, int recursive, int target, bool top);

// The Copy To Selected Directory window's "Copy": the file of "File Name:"
// (as typed) into the one directory selected, with a leaf for the copy.
void CopyToSelectedDir(CopyToSelectedDirectory& w);

}  // namespace plexa
