// The Lookup Directories windows: walking the hierarchy by directories only.
// Every handler reports in its window's left footer; a failed listing still
// leaves the new directory in the field, so Up and Display go on from it.
#pragma once

#include "core/click.h"

struct LookupDirectories;
struct LookupTree;

namespace plexa {

// The base window's lookup icon: shows the window, the list as it was.
void OpenLookupWindow();
void BaseWindowLookupDirDisplay(LookupDirectories& w);
void BaseWindowLookupDirCurrent(LookupDirectories& w);
void BaseWindowLookupDirUp(LookupDirectories& w);
void BaseWindowLookupDirLs(LookupDirectories& w);
void BaseWindowLookupDirCd(LookupDirectories& w);
void BaseWindowLookupDirList(LookupDirectories& w, int row, const ClickEvent& ev);

// The file tree's "Lookup" button: shows the window on "Root Directory:".
void open_tree_lookup_window();
void LockupWindowDisplay(LookupTree& w);
void LockupDirectoriesUp(LookupTree& w);
void LookupDirectoriesList(LookupTree& w, int row, const ClickEvent& ev);

}  // namespace plexa
