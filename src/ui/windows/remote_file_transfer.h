// The Remote File Transfer window: copying the tree's selected nodes to or
// from a remote host with rcp or scp.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct RemoteFileTransfer : ui::Window {
    explicit RemoteFileTransfer(ui::Window* owner);
    ui::Choice host{"Host", {"1", "2", "3", "4", "5"}};
    ui::Choice copy_mode{"Copy", {"File", "Directory"}};
    ui::Text host_name{"Host Name:", 30, 80};
    ui::Choice copy_command{"Copy Command", {"rcp", "scp"}};
    ui::Text user_name{"User Name:", 17, 80};
    ui::Label to_caption{"Copy to remote host"};
    ui::Button copy_to{"Copy"};
    ui::Text destination{"Destination Directory:", 63, 1024};
    ui::Label from_caption{"Copy from remote host"};
    ui::Button copy_from{"Copy"};
    ui::Text source{"Source File(s):", 70, 1024};
};
