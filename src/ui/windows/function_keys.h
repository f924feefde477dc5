// The Function Keys window (Setup > Function Keys): the commands F7, F8 and
// F9 type into the shell, with the place holders of the user buttons; the
// setup file keeps them.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct FunctionKeys : ui::Window {
    explicit FunctionKeys(ui::Window* owner);
    ui::Text keys[3] = {ui::Text("Function Key 7 Command:", 37, 80),
                        ui::Text("Function Key 8 Command:", 37, 80),
                        ui::Text("Function Key 9 Command:", 37, 80)};
};
