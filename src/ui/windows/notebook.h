// The Notebook window: the user's scratch pad, cleared, saved and printed.
#pragma once

#include "ui/control.h"
#include "ui/textpane.h"
#include "ui/window.h"

struct Notebook : ui::Window {
    explicit Notebook(ui::Window* owner);
    ui::Button clear{"Clear"}, save{"Save"}, print{"Print"};
    ui::Text file_name{"File Name:", 30, 80};
    ui::TextPane pane{"notebook pane", 20, 80};
};
