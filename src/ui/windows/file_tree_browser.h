// The File Tree Browser window: its top control panel (root selection,
// clearing, the tree's menus, and the options read when directories are
// expanded and nodes made) and the scroll timer. The icon column and the
// drawing area come with the tree.
#pragma once

#include "ui/control.h"
#include "ui/services.h"
#include "ui/window.h"

struct FileTreeBrowser : ui::Window {
    explicit FileTreeBrowser(ui::Window* owner);
    ui::Panel top{"control panel"};
    ui::MenuButton select{"Select"};
    ui::Button set_root{"Set Root"};
    ui::Button clear_tree{"Clear Tree"};
    ui::Button clear_all{"Clear All"};
    ui::MenuButton bm{"BM"};
    ui::Button plot{"Plot"};
    ui::MenuButton subversion{"Subversion"};
    ui::MenuButton clearcase{"ClearCase"};
    ui::Check show_dot_files{"", "Show Dot Files   "};
    ui::Check directories_only{"", "Directories Only"};
    ui::Number max_files{"Max Files", 1, 500, 100, 4};
    // Start-up sets "Small" before the setup file is read.
    ui::Choice font_size{"Font Size", {"Extra Small", "Small", "Large", "Extra Large"}, 1};
    ui::Text root_dir{"Root Directory:", 71, 1024};
    ui::Button lookup{"Lookup"};
    ui::Button up{"Up"};
    ui::Text current_file{"Current File:", 72, 1024};
    ui::Button set_directory{"Set Directory"};
    ui::Button set_root_from_file{"Set Root"};
    ui::Timer scroll_timer;
};
