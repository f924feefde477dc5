// The User Buttons window: the labels and command templates of the six
// buttons of the base window's user-button row, and whether the row shows.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct UserButtons : ui::Window {
    explicit UserButtons(ui::Window* owner);
    ui::Choice button_window{"Button Window", {"Hide", "Show"}};
    ui::Button update{"Update"};
    ui::Text labels[6] = {ui::Text("Label1:", 12, 12), ui::Text("Label2:", 12, 12),
                          ui::Text("Label3:", 12, 12), ui::Text("Label4:", 12, 12),
                          ui::Text("Label5:", 12, 12), ui::Text("Label6:", 12, 12)};
    ui::Text commands[6] = {ui::Text("Command1:", 63, 256), ui::Text("Command2:", 63, 256),
                            ui::Text("Command3:", 63, 256), ui::Text("Command4:", 63, 256),
                            ui::Text("Command5:", 63, 256), ui::Text("Command6:", 63, 256)};
};
