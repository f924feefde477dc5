// The Command Window: a wide one-line command bar below the base window, for
// long commands and a few directory-stack and file shortcuts.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct CommandWindow : ui::Window {
    explicit CommandWindow(ui::Window* owner);
    ui::Button copy{"Copy"}, push{"Push"}, pop{"Pop"}, remove{"Remove"}, run{"Run"}, last{"Last"},
        get{"Get"}, clear{"Clear"};
    ui::Text command{"C:", 150, 1024};
};
