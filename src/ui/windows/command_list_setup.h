// The Command List Setup window: the commands directory behind the base
// window's "Command" menu, the commands file last loaded, and the width of the
// Command List Manager.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct CommandListSetup : ui::Window {
    explicit CommandListSetup(ui::Window* owner);
    ui::Text commands_dir{"Commands Directory:", 65, 1024};
    ui::Text commands_file_loaded{"Commands File Loaded:", 63, 1024};
    // "Yes": the list follows the window's width; "No": 40 pixels narrower.
    ui::Choice follow_window_size{"Follow Window Size", {"No", "Yes"}};
    ui::Number window_width{"Window Width:", 100, 1000, 400};
};
