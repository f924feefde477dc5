// The File List Browser window: one directory as a list, with the picked
// directory and file, a search panel over the rows shown and a filter panel
// that re-lists the directory.
#pragma once

#include <memory>
#include <string>

#include "ui/control.h"
#include "ui/list.h"
#include "ui/menu.h"
#include "ui/window.h"

struct FileListBrowser : ui::Window {
    explicit FileListBrowser(ui::Window* owner);

    ui::Panel upper{"upper panel"}, search_panel{"search panel"}, filter_panel{"filter panel"};

    // upper panel: menu buttons and Execute
    ui::MenuButton file{"File"};
    ui::Button execute{"Execute"};
    ui::MenuButton load{"Load"};
    ui::MenuButton bm{"BM"};  // the directory bookmarks attach their menu here
    ui::MenuButton clearcase{"ClearCase"};

    // the icon row, left to right
    ui::Button edit, open_document, print, home, config_spec_dir, current_dir, bookmark,
        file_status, set_tree_root, copy_to_working, copy_to_tree, head, change_directory;

    ui::List list{"file list", 12, 450};
    ui::Text directory{"Directory:", 50, 1024};
    // Holds a whole entry name (255 bytes) and the "/" of a directory row.
    ui::Text file_name{"File Name:", 50, 256};
    ui::Text selected{"Selected:", 52, 1024};
    // The directory the list shows (the "Directory:" field may hold another
    // the user typed): a listing of another one forgets the picked file.
    std::string listed_dir;

    // search panel
    ui::Choice search{"Search", {"Beginning", "Anywhere", "End"}};
    ui::Choice search_case{"Case", {"No", "Yes"}};
    ui::Button find{"Find"}, next{"Next"};
    ui::Text text{"Text:", 35, 80};

    // filter panel
    ui::Toggles display_files{"Display Files", {"Starting", "Containing"}};
    ui::Choice filter_case{"Case", {"No", "Yes"}};
    ui::Button display_all{"Display All"}, filter{"Filter"};
    ui::Text start_string{"Start String:", 18, 80};
    ui::Text text_string{"Text String", 20, 80};

    std::shared_ptr<ui::Menu> file_menu, load_menu, clearcase_menu;
};
