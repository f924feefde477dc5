// The Command List Manager window: the rows of the loaded commands file, each
// a command template run by a double click, and the "Text:" value of the
// "%%%" place holder.
#pragma once

#include "ui/control.h"
#include "ui/list.h"
#include "ui/window.h"

struct CommandListManager : ui::Window {
    explicit CommandListManager(ui::Window* owner);
    ui::Button edit{"Edit"}, update{"Update"};
    ui::Text text{"Text:", 35, 80};
    ui::List list{"command list", 22, 340};
};
