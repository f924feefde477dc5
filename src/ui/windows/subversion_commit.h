// The Subversion Commit window: the message the selected nodes are committed
// with.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct SubversionCommit : ui::Window {
    explicit SubversionCommit(ui::Window* owner);
    ui::Button commit{"Commit"};
    ui::Text message{"Message:", 75, 512};
};
