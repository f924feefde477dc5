#include "ui/windows/file_status.h"

#include "filelist/file_status.h"
#include "filetree/interaction.h"

FileStatus::FileStatus(ui::Window* owner) : ui::Window("File Status", 669, 366, owner) {
    resizable = false;
    for (ui::Label* l :
         {&name_label, &type_label, &owner_label, &group_label, &size_label, &read_header,
          &write_header, &execute_header, &accessed_label, &modified_label, &changed_label})
        l->bold = true;
    add(name_label, nullptr, 10, 10);
    add(type_label, nullptr, 10, 35);
    add(owner_label, nullptr, 10, 60);
    add(group_label, nullptr, 10, 85);
    add(size_label, nullptr, 10, 110);
    add(read_header, nullptr, 100, 145);
    add(write_header, nullptr, 140, 145);
    add(execute_header, nullptr, 180, 145);
    read_header.head(owner_row, 0);
    write_header.head(owner_row, 1);
    execute_header.head(owner_row, 2);
    add(owner_row, nullptr, 10, 165);
    add(accessed_label, nullptr, 300, 170);
    add(group_row, nullptr, 10, 195);
    add(modified_label, nullptr, 300, 200);
    add(world_row, nullptr, 10, 225);
    add(changed_label, nullptr, 300, 230);
    add(file_system, nullptr, 10, 265);
    add(set_current, nullptr, 300, 265);
    add(set_selected, nullptr, 420, 265);
    add(file_name, nullptr, 10, 305);
    set_current.notify = [this](ui::Button&) { plexa::Set_permissions(*this); };
    set_selected.notify = [this](ui::Button&) {
        plexa::FilePermissionsSetAll(*this, plexa::tree_picks());
    };
}
