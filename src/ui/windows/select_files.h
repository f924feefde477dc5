// The Select Files window: selects, below the one directory selected in the
// tree, every loaded node whose name matches a search string.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct SelectFiles : ui::Window {
    explicit SelectFiles(ui::Window* owner);
    ui::Choice match{"Match", {"All", "Beginning", "End"}};
    ui::Choice case_sensitive{"Case Sensitive", {"No", "Yes"}};
    ui::Choice recursive{"Recursive", {"No", "Yes"}};
    ui::Choice target{"Target Files", {"All", "Regular", "Directories"}};
    ui::Text search{"Search String:", 40, 80};
    ui::Button select{"Select"};
};
