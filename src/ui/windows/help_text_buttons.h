// The Help Text Buttons window: what each icon of the base window's icon
// column does, top to bottom, each line beside its icon. Nothing in it acts.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct HelpTextButtons : ui::Window {
    explicit HelpTextButtons(ui::Window* owner);
    static constexpr int kLines = 14;
    ui::Label lines[kLines];
};
