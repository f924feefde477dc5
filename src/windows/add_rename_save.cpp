/*
 * Sets three buttons above one shared name field and sends each press to its own plexa function;
 * the handlers pass no text along.
 */
#include "ui/windows/add_rename_save.h"

#include "filetree/name_dialogs.h"

AddRenameSave::AddRenameSave(ui::Window* owner)
    : ui::Window("Add / Rename / Save", 606, 103, owner) {
    add(clearcase_rename, nullptr, 220, 10);
    add(rename, nullptr, 380, 10);
    add(new_file, nullptr, 470, 10);
    add(new_name, nullptr, 20, 60);
    clearcase_rename.notify = [](ui::Button&) { plexa::ClearCaseRenameButton(); };
    rename.notify = [](ui::Button&) { plexa::Rename_file_button(); };
    new_file.notify = [](ui::Button&) { plexa::Add_file_button(); };
}
