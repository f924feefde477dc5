// The Execute Unix Command window: one command typed for every file selected
// in the tree, in the foreground or in the background.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct ExecuteUnixCommand : ui::Window {
    explicit ExecuteUnixCommand(ui::Window* owner);
    ui::Button execute_bg{"Execute BG"}, execute_fg{"Execute FG"};
    ui::Text command{"Command:", 58, 80};
    // Written after the file name; only "Execute FG" uses it.
    ui::Text prefix{"Prefix:", 62, 512};
};
