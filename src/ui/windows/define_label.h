// The Define Label window: "Set" makes a non-empty "Label:" the base window's
// title.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct DefineLabel : ui::Window {
    explicit DefineLabel(ui::Window* owner);
    ui::Button set{"Set"};
    ui::Text label{"Label:", 40, 80};
};
