// The File Tree Browser window's handlers: the "Select Root" menu, the root
// and clearing buttons, the directory buttons, and the icon column that moves
// the selection along the tree (with the trace) and scrolls the drawing. Each
// reports in the window's left footer, clearing it first unless said.
#pragma once

namespace plexa {

// "Select Root" items: each only fills "Root Directory:".
void FileTreeSelectCurrent();   // the base window's "Cwd:"
void FileTreeSelectParent();    // its parent
void FileTreeSelectSelected();  // the selected text, expanded
void FileTreeSelectHome();      // the home directory; the footer stays

void FileTreeSetRoot();          // a root from "Root Directory:" (also Return there)
void FileTreeSetRootFromFile();  // a root from "Current File:"
void FileTreeClearTree();        // removes the selected nodes with their branches
void FileTreeClearAll();         // removes every tree
void FileTreeLookup();
void FileTreeUp();            // "Root Directory:" to its parent; the footer stays
void FileTreeSetDirectory();  // the shell goes to "Current File:"
void FileTreePlot();          // opens the Plot Setup Window

void FileTreeGoBack();
void FileTreeGoForward();
void FileTreeFindSelection();
void FileTreeFindRoot();
void FileTreeTraceBack();
void FileTreeSelectAll();

// Scrolling, in scroll units: the corners, then 40 across or 20 down a press.
void FileTreeTopLeft();
void FileTreeTopRight();
void FileTreeBottomLeft();
void FileTreeBottomRight();
void FileTreeScrollRight();
void FileTreeScrollLeft();
void FileTreeScrollUp();
void FileTreeScrollDown();

void FileTreeRefresh();     // one full redraw; the footer stays
void FileTreeFullSize();    // at the base window's position, 1267 by 986
void FileTreeNormalSize();  // at the popup position, 1000 by 650
void FileTreeIconify();     // the base window to its icon

}  // namespace plexa
