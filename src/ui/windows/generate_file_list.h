// The Generate File List window: writes the File List Browser's entries, all
// or the chosen ones, filtered by kind, into a file of full paths.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct GenerateFileList : ui::Window {
    explicit GenerateFileList(ui::Window* owner);
    ui::Button run{"Run"}, edit{"Edit"};
    ui::Choice select{"Select", {"All Files", "Regular Files", "Directories"}};
    ui::Choice include{"Include", {"Full List", "Selected"}};
    ui::Text file_name{"File Name:", 60, 1024};
};
