// The buttons of the two name windows: Add / Rename / Save renames the node
// selected in the tree or makes an empty file in the selected directory, Add
// New Directory makes a subdirectory there. Each reports in its own window's
// left footer (a failed system call in the File Tree Browser's) and puts the
// result into the tree at once. A name holding "/", or "." or "..", is
// refused, and nothing that exists is ever replaced.
#pragma once

namespace plexa {

void Rename_file_button();
void Add_file_button();
void Add_new_directory();

// The ClearCase buttons of the two windows.
void ClearCaseRenameButton();
void ClearCaseMakeDirButton();

}  // namespace plexa
