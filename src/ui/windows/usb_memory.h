// The USB Memory window: mounting and unmounting a removable medium by its
// mount point or device name.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct UsbMemory : ui::Window {
    explicit UsbMemory(ui::Window* owner);
    ui::Check sudo{"", "Sudo"};
    ui::Button mount{"Mount"}, unmount{"Unmount"}, display{"Display"};
    ui::Text name{"Name:", 45, 80};
};
