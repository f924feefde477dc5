// The File List Browser's search over the rows shown (Find, Next) and its
// filtered re-listing (Filter, Display All).
#pragma once

#include <string>

struct FileListBrowser;

namespace plexa {

// search: 0 the row begins with text, 1 contains it, 2 ends with it.
// case_yes 0 compares lower-case forms.
bool row_matches(const std::string& row, const std::string& text, int search, int case_yes);

void FileManagerFindButton(FileListBrowser& w);
void FileManagerFindNext(FileListBrowser& w);
void FileListDisplayFiltered(FileListBrowser& w);
void FileListFilterDisplayAll(FileListBrowser& w);

}  // namespace plexa
