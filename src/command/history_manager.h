// The Command History Manager's handlers. Each button first clears the
// window's left footer and reports there.
#pragma once

namespace plexa {

struct ClickEvent;

// A row chosen: its text goes into "Command:"; a double click also runs it.
// The window's right footer tells how it last ended and where it ran.
void CommandHistoryList(int row, const ClickEvent& ev);
void CommandHistoryPosition();  // Return in "Position": choose that row
void CommandHistoryBegin();
void CommandHistoryEnd();
void CommandHistorySave();
// Saves the list, then opens the history file in the editor (in the
// background, logged on the Message Board).
void CommandHistoryEdit();
// The list replaced by the history file's content.
void CommandHistoryUpdate();
// Ascending byte order; duplicates stay.
void CommandHistorySort();
// "F:" as a plain, case-sensitive substring: from row 0, or from just after
// the last match. "Find In:" other than "All Commands" stops only at rows
// whose last run failed, or that ran in the "Cwd:" directory (then "F:" may
// be empty).
void CommandHistoryFindFirst();
void CommandHistoryFindNext();
// Where "N" goes on from; 0 before any search.
int& history_search_start();

// Command History Setup "Insert Duplicates": the list's rule changes at once.
void CommandHistorySetupDuplicates();

}  // namespace plexa
