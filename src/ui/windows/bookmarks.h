// The Bookmarks window: the bookmark file behind the three "BM" menus.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct Bookmarks : ui::Window {
    explicit Bookmarks(ui::Window* owner);
    ui::Button edit{"Edit"}, update{"Update"};
    ui::Text bookmark_file{"Bookmark File:", 50, 1024};
};
