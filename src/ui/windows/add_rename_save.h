// The Add / Rename / Save window: a name typed by the user for the file or
// directory selected in the tree (Rename) or for a new empty file in the
// selected directory (New).
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct AddRenameSave : ui::Window {
    explicit AddRenameSave(ui::Window* owner);
    ui::Button clearcase_rename{"ClearCase Rename"};
    ui::Button rename{"Rename"};
    ui::Button new_file{"New"};
    // Filled by the tree menu's "Rename" with the node's current name.
    ui::Text new_name{"New Name:", 63, 80};
};
