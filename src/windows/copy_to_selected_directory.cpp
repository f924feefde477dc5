#include "ui/windows/copy_to_selected_directory.h"

#include "filetree/select_files.h"

CopyToSelectedDirectory::CopyToSelectedDirectory(ui::Window* owner)
    : ui::Window("Copy To Selected Directory", 599, 92, owner) {
    add(copy, nullptr, 500, 10);
    add(file_name, nullptr, 10, 60);
    copy.notify = [this](ui::Button&) { plexa::CopyToSelectedDir(*this); };
}
