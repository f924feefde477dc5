// The Copy To Selected Directory window: copies the file named in "File
// Name:" into the one directory selected in the tree.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct CopyToSelectedDirectory : ui::Window {
    explicit CopyToSelectedDirectory(ui::Window* owner);
    ui::Button copy{"Copy"};
    ui::Text file_name{"File Name:", 65, 1024};
};
