// The Remote copy window: scp to or from another host, for the File List
// Browser's picked file or the tree's selected nodes.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct RemoteCopy : ui::Window {
    explicit RemoteCopy(ui::Window* owner);
    ui::Button copy_to{"Copy to Remote"}, copy_from{"Copy from Remote"};
    // Where the local side is, set by the opener and read by both buttons:
    // 1 for the File List Browser's picked file, 0 for the nodes selected in
    // the tree.
    int source_flag = 0;
    ui::Text source{"Remote Source:", 70, 1024};
    ui::Text destination{"Remote Destination:", 70, 1024};
    ui::Text user{"Remote User:", 38, 80};
    ui::Text host{"Remote Host:", 36, 80};
};
