// The Send Email window: the message being written.
#pragma once

#include "ui/textpane.h"
#include "ui/window.h"

struct SendEmail : ui::Window {
    explicit SendEmail(ui::Window* owner);
    ui::TextPane pane{"message", 15, 70};
};
