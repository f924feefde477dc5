// The Function Keys window: three stored command texts for F7 to F9. Nothing
// reads them yet; the setup file keeps them so that its layout stays fixed.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct FunctionKeys : ui::Window {
    explicit FunctionKeys(ui::Window* owner);
    ui::Text keys[3] = {ui::Text("Function Key 7 Command:", 37, 80),
                        ui::Text("Function Key 8 Command:", 37, 80),
                        ui::Text("Function Key 9 Command:", 37, 80)};
};
