// Ready-made commands: the six user buttons of the base window, the command
// list of the Command List Manager, and their setup windows.
//
// Place holders of a command-list row, each filled at its first two
// occurrences, in this order: "$$$" the selection's first line, "%%%" the
// "Text:" field, "###" the File List's "File Name:", "@@@" the base window's
// "Cwd:", "&&&" the File List's "Directory:" and "File Name:" joined by "/",
// "???" the file tree's one selected path. What the user typed or selected
// goes in unchanged; the names and paths from the file system are quoted for
// the place they stand in (text/quote.h), and a place holder is never looked
// for inside such an inserted name.
#pragma once

#include <string>
#include <string_view>

namespace plexa {

struct ClickEvent;

// The base window's user button n (0 to 5) with its "Command<n+1>:" template.
void UserButton(int n);
// F7, F8 and F9 (n 0 to 2): the Function Keys window's command, filled and
// typed as a user button's.
void FunctionKeyCommand(int n);

// A row's template filled for the shell; "" with no_selection set when it
// needs "$$$" and nothing is selected. A command that would pass 1023 bytes
// gives "" as well.
std::string fill_command_list_row(std::string_view row, bool& no_selection);

// A row chosen: the filled command goes into "Command:"; a double click also
// runs it and empties the field.
void Command_scrolling_list(int row, const ClickEvent& ev);
void Update_commands_list();  // reload "Commands File Loaded:"
void Edit_commands_file();    // open it in the editor

// User Buttons window.
void SetupUserButtons();       // "Button Window": show or hide the row
void UserButtonsUpdate();      // every non-empty label onto its button
void UserButtonsLabel(int n);  // Return in "Label<n+1>:"

// Command List Setup window: the Command List Manager's width is "Window
// Width:"; its list is as wide with "Follow Window Size" "Yes", else 40
// pixels narrower.
void size_command_list_manager();
void CommandListFollowWindow();
void CommandListSetupWindowWidth();

}  // namespace plexa
