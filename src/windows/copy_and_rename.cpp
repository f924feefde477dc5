#include "ui/windows/copy_and_rename.h"

#include "filetree/tree_tools.h"

CopyAndRename::CopyAndRename(ui::Window* owner) : ui::Window("Copy and Rename", 537, 74, owner) {
    add(copy, nullptr, 10, 10);
    add(new_name, nullptr, 80, 12);
    copy.notify = [this](ui::Button&) { plexa::CopyAndRenameCopy(*this); };
}
