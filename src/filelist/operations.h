// The File List Browser's operations on its picked file ("Directory:" + "/" +
// "File Name:"): the Execute button, the icon buttons, the File Operations
// and Load menus. Each clears the left footer, checks its fields in order and
// reports the first problem there. Commands go to the user's shell (typed) or
// to /bin/sh (run in the background and recorded on the Message Board).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "filelist/file_status.h"

struct FileListBrowser;

namespace plexa {

void FM_execute(FileListBrowser& w);
void File_manager_edit(FileListBrowser& w);
void Edit_frammaker_doc(FileListBrowser& w);
void File_manger_print(FileListBrowser& w);
void FileListCopyToWorking(FileListBrowser& w);
// The two standard checks ("Directory:" and "File Name:" set): the picked
// path, or "" after the footer message.
std::string picked(FileListBrowser& w, const char* no_dir = "Directory not defined",
                   const char* no_file = "File name not defined");
void FileListManagerPermissions(FileListBrowser& w);

void File_menu_set_directory(FileListBrowser& w);
void Get_directory(FileListBrowser& w);
void FileListFileMenuGenerate(FileListBrowser& w);
void File_menu_remove(FileListBrowser& w);
void File_menu_select(FileListBrowser& w);
void File_menu_copy_remote(FileListBrowser& w);
void File_menu_copy(FileListBrowser& w);
void File_menu_rename(FileListBrowser& w);
void File_menu_open_pdf(FileListBrowser& w);
void File_menu_open_html(FileListBrowser& w);

// The print command template with its first "$PATH_NAME" and then its first
// "$FILE_NAME" filled in, each found in the template as the user wrote it (a
// name put in for one is never taken for the other) and quoted for where it
// stands, for /bin/sh.
std::string fill_print_command(const std::string& templ, const std::string& path,
                               const std::string& file);

void FileListLoadCommand(FileListBrowser& w);
void FileListLoadSetup(FileListBrowser& w);

// Copy to Tree on the tree's selection (nodes in the tree's order). add_leaf
// receives the index of the destination node in selected, the new leaf's name
// and its path, once the copy is made.
using AddLeaf = std::function<void(size_t node, const std::string& leaf, const std::string& path)>;
void FileListManagerCopyToTree(FileListBrowser& w, const std::vector<TreePick>& selected,
                               const AddLeaf& add_leaf);

}  // namespace plexa
