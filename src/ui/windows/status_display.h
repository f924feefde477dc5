// The Status Display window: whether the status timer runs, and which parts
// of the shell's state the base window's right footer shows.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct StatusDisplay : ui::Window {
    explicit StatusDisplay(ui::Window* owner);
    ui::Choice display{"Display", {"On", "Off"}};
    ui::Toggles enable{"Enable", {"Clear Case View", "Host Name", "Process ID", "User Name"}};
    ui::Text status_file{"Status File:", 55, 1024};
};
