// The buttons of the two name windows: Add / Rename / Save renames the node
// selected in the tree or makes an empty file in the selected directory, Add
// New Directory makes a subdirectory there. Each reports in its own window's
// left footer (a failed system call in the File Tree Browser's) and puts the
// result into the tree at once. A name holding "/", or "." or "..", is
// refused, and nothing that exists is ever replaced.
#pragma once

#include <string>

#include "filetree/selection_walk.h"
#include "ui/control.h"
#include "ui/window.h"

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

// The checks the windows' buttons share (the ClearCase ones too): the one
// parent directory of a new entry, or null after w's footer said why; the
// name typed into field, or "" after w's footer (cleared first) refused it.
const WalkedNode* parent_directory(ui::Window& w, SelectionWalk& walk);
std::string typed_name(ui::Window& w, const ui::Text& field, const char* empty);

// The ClearCase buttons of the two windows (filetree/clearcase_commands.cpp).
void ClearCaseRenameButton();
void ClearCaseMakeDirButton();

}  // namespace plexa
