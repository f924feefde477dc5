// The base window's remaining tools: the editor launcher, recalling and
// clearing the command, moving the shell's half-typed line into "Command:",
// stepping through the history, the history menu, clearing the terminal and
// the size presets. Each handler first clears the base window's left footer.
#pragma once

namespace plexa {

// Types the editor command for the selection's first line, each blank
// preceded by a backslash, into the shell. editor_first checks for a missing
// user editor before the selection (the button does; F3 the other way).
void edit_selected_file(bool editor_first, const char* no_selection);

void Start_edit_file();
void PlexaWindowCopyButton();  // the selection's first line, no newline
void BaseWindowClearCommand();
void BaseWindowLastCommand();
void BaseWindowMoveButton();
// Rebuilds the history menu; the history icon runs it just before the menu
// shows ("Couldn't generate history menu" and no menu for an empty list).
void Bottom_buttons_menu();
void BaseWindowScrollUp();
void BaseWindowScrollDown();
void Set_large_font();    // empties the terminal, scroll-back and all
void Set_wide_screen();   // width 1130
void Set_normal_width();  // 735 by 550
void Set_small_font();    // height 840

}  // namespace plexa
