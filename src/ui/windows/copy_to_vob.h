// The Copy Files to Clearcase Vob window: generating (and running) the script
// that turns a directory tree into ClearCase elements.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct CopyToVob : ui::Window {
    explicit CopyToVob(ui::Window* owner);
    ui::Toggles script{"Script", {"Generate", "Execute"}};
    ui::Button get_dest_dir{"Get Dest Dir"}, edit_script{"Edit Script File"}, run{"Run"};
    ui::Text source_dir{"Source Directory:", 60, 1024};
    ui::Text destination_dir{"Destination Directory:", 60, 1024};
    ui::Text script_file{"Script File:", 60, 1024};
    ui::Text skip[3] = {ui::Text("Skip 1:", 60, 1024), ui::Text("Skip 2:", 60, 1024),
                        ui::Text("Skip 3:", 60, 1024)};
};
