/*
 * Places a single font size control in a window of fixed initial size.
 */
#include "ui/windows/file_tree_setup.h"

FileTreeSetup::FileTreeSetup(ui::Window* owner)
    : ui::Window("File Tree Browser Setup", 500, 300, owner) {
    add(font_size, nullptr, 10, 10);
}
