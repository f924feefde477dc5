// The File List Browser's navigation: the re-listing sequence every caller
// follows, clicks and double clicks in the list, the directory buttons, Head.
// Each handler first clears the window's left footer and reports there.
#pragma once

#include <string>

#include "core/click.h"

struct FileListBrowser;

namespace plexa {

// The re-listing sequence: busy, list hidden, add_name_to_list, shown, busy
// off, row 0 unchosen; listed, another directory than the list showed
// empties "File Name:". Returns the listing's result; the caller reports it.
int relist(FileListBrowser& w, const std::string& path, int& count);
// "Number of files displayed: %d" in the right footer.
void show_count(FileListBrowser& w, int count);

// A selection or deselection of row (the event says whether it was the
// second press of a double click): picks the row, refreshes the File Status
// window, and on a double click goes up, goes down or edits the file.
void File_manager_list(FileListBrowser& w, int row, const ClickEvent& ev);
// Return in "Directory:".
void File_manager_directory(FileListBrowser& w);
void Filemanger_home(FileListBrowser& w);
void FileListConfigSpecDir(FileListBrowser& w);
void FileListBrowserSetCurrent(FileListBrowser& w);
// The picked path when it is a directory, else "" after a footer message.
std::string picked_directory(FileListBrowser& w);
void File_manager_set_directory(FileListBrowser& w);
void FileListBrowserHead(FileListBrowser& w);

// Start-up's listing: "Working Directory 1:" (expanded) when the setup file
// loaded or "-work" was given, else the home directory. An empty "Working
// Directory 1:" lists nothing.
void fill_file_list_at_startup(bool setup_loaded, bool work_given);

}  // namespace plexa
