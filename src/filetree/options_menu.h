// The drawing area's pop-up menu "Options" (pinnable as a window of that
// title): the file operations, a dashed line, the directory operations, a
// dashed line, the auxiliary operations, each section under its heading. Each
// item's data names its operation (labels repeat across sections), and each
// item runs its operation (filetree/tree_operations.h).
#pragma once

#include <memory>

#include "ui/menu.h"

namespace ui {
class Window;
}

namespace plexa {

std::shared_ptr<ui::Menu> make_options_menu(ui::Window* owner);

// The item whose data is operation, or null.
ui::MenuItem* options_item(ui::Menu& menu, const char* operation);

}  // namespace plexa
