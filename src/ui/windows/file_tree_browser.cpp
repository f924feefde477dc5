/*
 * Lays out the control panel of the file tree window: menus and clearing buttons in the upper row,
 * options to the right, path fields with their buttons below.
 */
#include "ui/windows/file_tree_browser.h"

FileTreeBrowser::FileTreeBrowser(ui::Window* owner)
    : ui::Window("File Tree Browser", 1050, 650, owner) {
    // Added before the controls that name it as their panel; their lowest row starts at 90 of its
    // 124 pixels.
    add(top, nullptr, 0, 0, -1, 124);
    add(select, &top, 10, 20);
    add(set_root, &top, 90, 20);
    add(clear_tree, &top, 170, 20);
    add(clear_all, &top, 260, 20);
    add(bm, &top, 340, 20);
    add(plot, &top, 400, 20);
    add(subversion, &top, 450, 20);
    add(clearcase, &top, 560, 20);
    add(show_dot_files, &top, 690, 10);
    add(directories_only, &top, 690, 34);
    add(max_files, &top, 860, 10);
    add(font_size, &top, 800, 60);
    add(root_dir, &top, 10, 60);
    add(lookup, &top, 690, 60);
    add(up, &top, 760, 60);
    add(current_file, &top, 10, 90);
    add(set_directory, &top, 690, 90);
    add(set_root_from_file, &top, 800, 90);
}
