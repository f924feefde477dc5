// The Subversion Branch/Tag window: where the selected nodes are copied to,
// and the message of the copy.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct SubversionBranchTag : ui::Window {
    explicit SubversionBranchTag(ui::Window* owner);
    ui::Button branch{"Branch/tag"};
    ui::Text name{"Branch/Tag Name:", 75, 512};
    ui::Text message{"Message:", 75, 512};
};
