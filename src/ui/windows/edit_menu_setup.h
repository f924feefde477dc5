// The Edit Menu Setup window: what the Edit menu's directory submenus leave
// out, and which of them are rebuilt each time.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct EditMenuSetup : ui::Window {
    explicit EditMenuSetup(ui::Window* owner);
    ui::Toggles hide{"Hide", {"Dot Files", "Directories"}};
    ui::Choice update_directory{"Update Directory", {"All", "Current"}};
};
