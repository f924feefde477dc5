/*
 * Puts two buttons above the name field and sends each press to its own plexa function; the
 * handlers pass no name along.
 */
#include "ui/windows/add_new_directory.h"

#include "filetree/name_dialogs.h"

AddNewDirectory::AddNewDirectory(ui::Window* owner)
    : ui::Window("Add New Directory", 600, 98, owner) {
    add(clearcase_dir, nullptr, 380, 10);
    add(add_dir, nullptr, 550, 10);
    add(directory_name, nullptr, 10, 60);
    clearcase_dir.notify = [](ui::Button&) { plexa::ClearCaseMakeDirButton(); };
    add_dir.notify = [](ui::Button&) { plexa::Add_new_directory(); };
}
