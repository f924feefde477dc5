// The Copy and Rename window: copies the one file selected in the tree into
// the one directory selected with it, under "New Name".
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct CopyAndRename : ui::Window {
    explicit CopyAndRename(ui::Window* owner);
    ui::Button copy{"Copy"};
    ui::Text new_name{"New Name", 50, 80};
};
