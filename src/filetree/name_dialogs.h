// The buttons of the two name windows: Add / Rename / Save renames the node
// selected in the tree or makes an empty file in the selected directory, Add
// New Directory makes a subdirectory there. Each reports in its own window's
// left footer (a failed system call in the File Tree Browser's) and puts the
// result into the tree at once. A name holding "/", or "." or "..", is
// refused, and nothing that exists is ever replaced.
#pragma once

#include "filetree/selection_walk.h"

namespace plexa {

// The tree menu's "Rename" items: with exactly one node of kind selected,
// and not the root of "Root Directory:", the window opens with the node's
// name in "New Name:". Nothing selected: "No file selected"; a node without
// a record or status: illegal; another selection: not_one. The footer is
// cleared only when the window opens.
void open_rename_window(NodeKind kind, const char* illegal, const char* not_one);

void Rename_file_button();
void Add_file_button();
void Add_new_directory();

// The ClearCase buttons of the two windows.
void ClearCaseRenameButton();
void ClearCaseMakeDirButton();

}  // namespace plexa
