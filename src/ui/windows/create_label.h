// The Create and Attach Label window: lists, finds, creates, attaches and
// removes ClearCase labels.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct CreateLabel : ui::Window {
    explicit CreateLabel(ui::Window* owner);
    ui::Check recursive{"", "Recursive"};
    ui::Check replace{"", "Replace"};
    ui::Button display{"Display"}, find{"Find"}, create{"Create"}, attach{"Attach"},
        remove{"Remove"};
    ui::Text label{"Label:", 40, 80};
    ui::Text version{"Version:", 40, 80};
};
