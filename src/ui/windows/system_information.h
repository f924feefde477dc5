// The System Information window: the kernel, host, uptime, load and memory
// of the machine the program runs on.
#pragma once

#include "ui/textpane.h"
#include "ui/window.h"

struct SystemInformation : ui::Window {
    explicit SystemInformation(ui::Window* owner);
    ui::TextPane pane{"system information", 6, 78};
};
