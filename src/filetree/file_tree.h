// Setting up the file tree at start-up, after the windows exist: the tree
// object in its drawing area and the tree's answer to "???". Also the
// handlers of other windows' buttons that work on the tree (the File List
// Browser's Set Root and Copy to Tree, the tree lookup window's Set Root);
// their windows wire them.
#pragma once

struct FileListBrowser;
struct LookupTree;

namespace plexa {

void create_file_tree();

// The tree lookup window's Set Root: a root from "Root Directory:".
void LookupDirectoriesSetRoot(LookupTree& w);
// The File List Browser's Set Root: the picked directory as a root of the
// file tree, which is shown first when it is closed.
void FileListMangerSetRoot(FileListBrowser& w);
// Copy to Tree: the picked file into the one directory selected in the tree,
// with a leaf for the copy in the File Tree Browser Setup's font size.
void FileListCopyToTree(FileListBrowser& w);

}  // namespace plexa
