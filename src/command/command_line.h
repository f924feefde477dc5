// The base window's "Command:" field and the icon buttons that type the
// selection or a directory change into the shell. The program never parses a
// command: it only decorates it and records it in the history. Every handler
// first clears the base window's left footer.
#pragma once

#include <string>
#include <string_view>

namespace ui {
class Text;
}

namespace plexa {

// "%s/.plexa-history" in the home directory or the start-up directory, as
// Command History Setup's "History File Stored" says.
std::string history_file_path();

// A command just sent or captured: appended to the history when it is longer
// than "Store commands longer than", at most 79 bytes and "History List" is
// "On"; then "Position" is set to the row count and, with "After Every New
// Command", the history file is saved (silently). True when it
// passed those rules (a duplicate the list refused included).
bool record_command(std::string_view command);

// Return in a command field ("Command:" or the Command Window's "C:"): the
// text and a newline go to the shell, the status timer is armed, the command
// is recorded and becomes "Last Command:"; "Clear Command Line" empties the
// field.
void send_command_field(ui::Text& field);

void Command_text_line();
void Execute_FG_button();  // "\"sel\"\n"
void Execute_BG_button();  // "\"sel\" &\n"
void Directory_up_button();
void Directory_down_button();
// Types the status hook into the shell again.
void BaseWindowSetAlias();
// The "Command" button: checks the commands directory, rebuilds its menu and
// opens the Command List Manager.
void Command_popup_window();
// Checks "Commands Directory:" and rebuilds the "Command" menu from it; false
// when the directory is unusable. The base window's footer says what failed.
bool rebuild_command_menu();
// Just before the "Command" menu shows: rebuilt, or taken off the button when
// the directory is unusable.
void Command_menu_before_show();

}  // namespace plexa
