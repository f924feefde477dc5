#include "ui/windows/bookmark_definition.h"

#include "menus/bookmarks.h"
#include "ui/windows/layout.h"

BookmarkDefinition::BookmarkDefinition(ui::Window* owner)
    : ui::Window("Bookmark Definition", 560, 170, owner) {
    ui::Column c(*this);
    c.add(bookmarked_file);
    c.add(bookmark_name);
    c.add(add_bookmark);
    c.add(file_type);
    add_bookmark.notify = [](ui::Button&) { plexa::BookmarkDefinitionAdd(); };
}
