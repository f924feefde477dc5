// The terminal pane's two event handlers, which put a small key map on top of
// the shell. termpane_event_proc sees every key and mouse event first: it
// leaves ordinary typing to the pane, turns some keys into program actions
// (run, edit or type the selection, change directory, capture the typed
// command, recall the last one) and, with "Command Line Editing" enabled,
// types the shell's own editing characters for the arrows and a few control
// keys. termpane_event_proc2 is the pane's own procedure: with editing
// disabled it walks the history for the keys the first one passes to it.
//
// Only presses act. The release of Return and of the left button arm the
// status timer; a swallowed event never reaches the shell.
#pragma once

#include "ui/termpane.h"

namespace plexa {

void termpane_event_proc(ui::TermPane& pane, const ui::TermEvent& ev);
void termpane_event_proc2(ui::TermPane& pane, const ui::TermEvent& ev);
void install_termpane_handlers(ui::TermPane& pane);

// Return (after the shell got it), from the line as it was when the key
// arrived: the command after the prompt goes into the history and "Last
// Command:".
void capture_command(const std::string& line);

// Return at an input line the shell marked: line is what followed the
// prompt, command_so_far the earlier lines of the same command (a
// continued line, a here-document) or "".
void capture_marked_line(const std::string& line, const std::string& command_so_far);
// A command the shell ended (prompt marks): one the user typed goes into
// the history, with its exit status and directory in the history's side
// file, and becomes "Last Command:".
void shell_command_done(const ui::ShellCommand& c);

}  // namespace plexa
