// The Bookmark Definition window: the path to bookmark, its name and its
// kind, filled in by whoever opens the window; "Add Bookmark" stores it in
// the bookmark file.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct BookmarkDefinition : ui::Window {
    explicit BookmarkDefinition(ui::Window* owner);
    ui::Text bookmarked_file{"Bookmarked File:", 50, 1024};
    ui::Text bookmark_name{"Bookmark Name:", 30, 80};
    ui::Button add_bookmark{"Add Bookmark"};
    // The kinds of the bookmark file, by index.
    ui::Choice file_type{"File Type",
                         {"Directory", "Source", "Executable", "Script", "HTML", "PDF", "Other"}};
};
