// The command history: the rows of the Command History Manager's list,
// oldest first; the history file; the history menu.
//
// The history file: "$PLEXA_HISTORY" (read back as any first line holding
// "PLEXA_HISTORY"), then one command per line in list order. It is private to
// its owner (mode 0600).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class List;
class Menu;
struct MenuItem;
}  // namespace ui

namespace plexa {

// Appends one row in the history font; false when the list refuses it as a
// duplicate.
bool append_history_row(ui::List& list, std::string_view command);

// 1 loaded, 0 the file cannot be opened, -1 its first line lacks
// "PLEXA_HISTORY". Each following line becomes the next row from row 0 on
// (a line past 1023 bytes is cut there), and "Position" becomes the number of
// lines read. A file that is not regular, not the user's own (or root's), or
// writable by others is refused unread: -1, and why (naming it) in *why.
int load_history(ui::List& list, const std::string& path, std::string* why = nullptr);
// 1 written, 0 not: the header and every row, each with a newline. Under a
// lock shared with the other instances: when the file changed since this
// instance last read or wrote it (or it appeared after start-up), the file's
// rows are kept and this list's new rows follow them, so no instance's
// commands are lost. A path that names no file to save into (a FIFO, a
// directory, a device, a link to nothing, a file load_history refuses) is
// left as it is: 0, and why in *why.
int save_history(const ui::List& list, const std::string& path, std::string* why = nullptr);
void clear_history(ui::List& list);

// An empty first item, then the newest min(n, rows) rows, newest first; each
// item runs my_action_proc3. Null for an empty list.
std::shared_ptr<ui::Menu> add_history_to_menu(const ui::List& list, int n);
// Executes the item's text, moves it to "Command:", or both ("Menu Action").
void my_action_proc3(ui::Menu& menu, ui::MenuItem& item);

// Builds the history menu anew onto the base window's history button when
// "Number of entries" is at least 1. Returns false (button left without a
// menu) when the list is empty.
bool rebuild_history_menu();

// History previous and next from "Position": the row goes into "Command:"
// (and is chosen in the list with select_row); at either end the base
// window's footer says so and the bell rings.
void history_previous(bool select_row);
void history_next(bool select_row);

// Start-up: the list's duplicate rule, the history file, the history menu;
// each failure is a line on the Message Board.
void load_history_at_startup();
void build_history_menu_at_startup();
// After a new command ("Save To History File" "After Every New Command"):
// a failed save says "Can't save history file" in the base window's footer,
// once while saves keep failing and again after one has succeeded.
void save_history_after_command();
// Set when the base window's footer has told of a failed save after a
// command; any save that succeeds clears it.
bool& history_save_failure_told();
// Quit: saves the list when "Save To History File" is "When Quitting Plexa";
// the windows are going away, so a failure is told on standard error.
void save_history_at_quit();

}  // namespace plexa
