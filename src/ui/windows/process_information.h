// The Process Information window: the program's own process id.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct ProcessInformation : ui::Window {
    explicit ProcessInformation(ui::Window* owner);
    ui::Number process_id{"Process ID:", 0, 1000000, 0, 10};
};
