// The Add New Directory window: a subdirectory of the directory selected in
// the tree.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct AddNewDirectory : ui::Window {
    explicit AddNewDirectory(ui::Window* owner);
    ui::Button clearcase_dir{"Make ClearCase Dir"};
    ui::Button add_dir{"Add"};
    ui::Text directory_name{"Directory Name:", 55, 80};
};
