// The File Status window: the status of one file as eight labels, its nine
// permission bits as a grid of check boxes, and the ways to change them.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct FileStatus : ui::Window {
    explicit FileStatus(ui::Window* owner);

    ui::Label name_label{"File Name"}, type_label{"File Type"}, owner_label{"File Owner"},
        group_label{"File Group"}, size_label{"File Size"};
    ui::Label read_header{"Read"}, write_header{"Write"}, execute_header{"Execute"};
    // One row per class: bit value 1 Read, 2 Write, 4 Execute.
    ui::Toggles owner_row{"Owner:     ", {"", "", ""}};
    ui::Label accessed_label{"Last Accessed"};
    ui::Toggles group_row{"  Group:     ", {"", "", ""}};
    ui::Label modified_label{"Last Modified"};
    ui::Toggles world_row{" World:     ", {"", "", ""}};
    ui::Label changed_label{"Status Changed"};
    ui::Choice file_system{"File System", {"Normal", "Clearcase Vob"}};
    ui::Button set_current{"Set Current"};
    ui::Button set_selected{"Set Selected in File Tree"};  // the file tree wires it
    ui::Text file_name{"File Name:", 60, 1024};
};
