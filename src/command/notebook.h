// The Message Board and the Notebook: two free text panes. The Message
// Board is the program's log; the Notebook the user's scratch pad, which the
// base window's icon appends the selection to and which can be printed.
// Messages go to each window's left footer, cleared first.
#pragma once

#include <string>

namespace plexa {

// The base window's icon: the selection and an empty line onto the Notebook.
void CopyToMessageBoard();

void MessageBoardClear();
void MessageBoardSave();
void NotebookClear();
void NotebookSave();
// Through "/tmp/notebook.txt", made anew and never written through a link,
// with the Default Settings "Print Command:" (its first "$PATH_NAME" and
// "$FILE_NAME" filled) or "mp ... | lp -c". Nothing is printed unless that
// file was written.
void NotebookPrint();

// The print command for the "Print Command:" text.
std::string notebook_print_command(const std::string& print_command);

}  // namespace plexa
