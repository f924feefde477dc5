// The Copy to Public window: the tree's selected files copied into a user's
// public directory under /home.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct CopyToPublic : ui::Window {
    explicit CopyToPublic(ui::Window* owner);
    ui::Button copy{"Copy"};
    ui::Text userid{"Userid:", 30, 80};  // empty: the login name
};
