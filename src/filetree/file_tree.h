// Setting up the file tree at start-up, after the windows exist: the tree
// object in its drawing area, the tree's answer to "???", and the buttons of
// other windows that work on the tree (the File List Browser's Copy to Tree,
// the File Status window's Set Selected in File Tree, the tree lookup
// window's Set Root).
#pragma once

struct FileListBrowser;
struct LookupTree;

namespace plexa {

void create_file_tree();

// The tree lookup window's Set Root: a root from "Root Directory:".
void LookupDirectoriesSetRoot(LookupTree& w);
// Copy to Tree: the picked file into the one directory selected in the tree,
// with a leaf for the copy in the File Tree Browser Setup's font size.
void FileListCopyToTree(FileListBrowser& w);

}  // namespace plexa
