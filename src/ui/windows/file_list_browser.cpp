/*
 * Stacks the directory field, the file name and the list in one column, at y 10, 40 and 70.
 */
#include "ui/windows/file_list_browser.h"

#include "ui/windows/layout.h"

FileListBrowser::FileListBrowser(ui::Window* owner)
    : ui::Window("File List Browser", 480, 600, owner) {
    ui::Column c(*this);
    c.add(directory);
    c.add(file_name);
    c.add(list);
}

