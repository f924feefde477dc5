// The setup file "Plexa.setup": a snapshot of 87 control values, one per
// line in a fixed order (the table in setup_file.cpp). Loading sets the
// controls, saving reads them; nothing else holds the settings.
#pragma once

#include <span>
#include <string>

#include "ui/control.h"

struct Windows;

namespace plexa {

// One saved value: its line in the file, the kind of its control, and where
// the control lives.
struct Setting {
    int line;
    ui::Kind kind;
    ui::Control& (*control)(Windows&);
};

// The 87 settings in file order.
std::span<const Setting> setup_settings();

// Reads the file into the controls. 1 when read, 0 when it cannot be opened,
// -1 when its first line lacks "PLEXA_SETUP" (no control changed). Lines the
// file does not have, lines over 1023 bytes, and numeric lines without a
// number, leave their controls as they are. The settings it has no line for
// come from the file beside it (settings/setup_more.h), when there is one. A
// file that is not regular, or that is not the user's own (or root's) or may
// be written by others, is refused unread: -1, and why (naming the file) in
// *why.
int load_setup(const std::string& path, std::string* why = nullptr);

// Writes the current values, and the file beside it. 1 on success; 0 when a
// file cannot be written, in which case any previous one is left as it was.
int save_setup(const std::string& path);

// Start-up: "Plexa.setup" in the start-up directory, else the one in the home
// directory. Returns the last result and writes "Setup file not found\n" (0)
// or "Not a valid setup file\n" (-1) to the Message Board; a refused file
// says why ("Not a valid setup file: PATH is not a regular file\n"), also
// the start-up directory's before the home directory's is tried.
int load_setup_at_startup(const std::string& start_dir, const std::string& home);

// The two settings the shell's start-up files depend on, read before any
// window exists from the file load_setup_at_startup would load (the same
// search, the same refusals), as the controls would take them: the status
// display on (line 49 holds 0, or nothing), ClearCase usage on (line 84
// above 0). Nothing is set and nothing is said; a file it cannot read gives
// the defaults, on and off.
struct ShellSettings {
    bool status = true;
    bool clearcase = false;
};
ShellSettings shell_settings_at_startup(const std::string& start_dir, const std::string& home);

// Setup > "Save Setup": writes "Plexa.setup" in the start-up directory (the
// home directory's copy is never written); a failure shows "Could not save
// Plexa.setup" in the base window's footer.
void Setup_menu_save();

}  // namespace plexa
