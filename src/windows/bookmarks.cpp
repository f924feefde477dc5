#include "ui/windows/bookmarks.h"

#include "menus/bookmarks.h"

Bookmarks::Bookmarks(ui::Window* owner) : ui::Window("Bookmarks", 600, 120, owner) {
    add(edit, nullptr, 10, 10);
    add(update, nullptr, 80, 10);
    add(bookmark_file, nullptr, 10, 50);
    edit.notify = [](ui::Button&) { plexa::BookmarksWindowEdit(); };
    update.notify = [](ui::Button&) { plexa::BookmarksWindowUpdate(); };
}
