// The Environment Setup Window: the file sourced into the shell at start-up,
// the save directories of the Message Board and the Notebook, the four
// working directories, the start-up directory (for display) and "Precmd:",
// the user's own pre command that runs before each prompt beside the status
// hook (Return there, or the Hook icon, sets it in the shell).
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct EnvironmentSetup : ui::Window {
    explicit EnvironmentSetup(ui::Window* owner);
    ui::Text setup_file{"Environment Setup File:", 50, 200};
    ui::Text messageboard_dir{"Messageboard Directory:", 50, 1024};
    ui::Text notebook_dir{"Notebook Directory:", 50, 1026};
    ui::Text startup_dir{"Start-up Directory:", 50, 1024};
    ui::Text precmd{"Precmd:", 50, 1024};  // the user's part only, never the hook
    ui::Text work_dir[4] = {
        ui::Text("Working Directory 1:", 50, 1024), ui::Text("Working Directory 2:", 50, 1024),
        ui::Text("Working Directory 3:", 50, 1024), ui::Text("Working Directory 4:", 50, 1024)};
};
