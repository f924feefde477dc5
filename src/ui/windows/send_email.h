// The Send Email window: the message being written, its addressees and
// subject; the tree's selected files go with it as attachments.
#pragma once

#include "ui/control.h"
#include "ui/textpane.h"
#include "ui/window.h"

struct SendEmail : ui::Window {
    explicit SendEmail(ui::Window* owner);
    ui::Button clear{"Clear"}, addresses{"Addresses"}, send{"Send"};
    ui::Text to{"To:", 60, 256};
    ui::Text cc{"Cc:", 60, 256};
    ui::Text subject{"Subject:", 60, 80};
    ui::TextPane pane{"message", 15, 70};
};
