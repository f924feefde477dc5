// The File Tree Browser window: its top control panel (root selection,
// clearing, the tree's menus, and the options read when directories are
// expanded and nodes made), the icon column that moves the selection and the
// view, the drawing area with the tree, and the scroll timer.
#pragma once

#include <memory>

#include "ui/control.h"
#include "ui/menu.h"
#include "ui/services.h"
#include "ui/tree_canvas.h"
#include "ui/window.h"

struct FileTreeBrowser : ui::Window {
    explicit FileTreeBrowser(ui::Window* owner);
    ui::Panel top{"control panel"};
    ui::MenuButton select{"Select"};
    ui::Button set_root{"Set Root"};
    ui::Button clear_tree{"Clear Tree"};
    ui::Button clear_all{"Clear All"};
    ui::MenuButton bm{"BM"};  // the directory bookmarks attach their menu here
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

    // The icon column, top to bottom.
    ui::Panel icon_column{"icon column"};
    ui::Button back, forward, find_selection, find_root, trace_back, select_all, top_left,
        top_right, bottom_left, bottom_right, scroll_right, scroll_left, scroll_up, scroll_down,
        refresh, full_size, normal_size, iconify;

    // The drawing area; its tree object is the parent of every root.
    ui::TreeCanvas canvas{"file tree"};

    std::shared_ptr<ui::Menu> select_root_menu;  // "Select Root"
    std::shared_ptr<ui::Menu> options_menu;      // the drawing area's pop-up, "Options"
    ui::Timer scroll_timer;
};
