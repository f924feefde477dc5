// The Message Board window: the program's log pane, which the user may also
// type into, clear and save.
#pragma once

#include "ui/control.h"
#include "ui/textpane.h"
#include "ui/window.h"

struct MessageBoard : ui::Window {
    explicit MessageBoard(ui::Window* owner);
    ui::Button clear{"Clear"}, save{"Save"};
    ui::Text file_name{"File Name:", 30, 80};
    ui::Button system_info{"System Info"};
    ui::TextPane pane{"message pane", 20, 80};
};
