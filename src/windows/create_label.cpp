#include "ui/windows/create_label.h"

#include "filetree/clearcase.h"

CreateLabel::CreateLabel(ui::Window* owner)
    : ui::Window("Create and Attach Label", 500, 200, owner) {
    add(recursive, nullptr, 10, 10);
    add(replace, nullptr, 130, 10);
    add(display, nullptr, 10, 45);
    add(find, nullptr, 90, 45);
    add(create, nullptr, 160, 45);
    add(attach, nullptr, 240, 45);
    add(remove, nullptr, 320, 45);
    add(label, nullptr, 10, 85);
    add(version, nullptr, 10, 120);
    display.notify = [](ui::Button&) { plexa::ClearCaseLabelDisplay(); };
    find.notify = [](ui::Button&) { plexa::ClearCaseLabelFind(); };
    create.notify = [](ui::Button&) { plexa::ClearCaseLabelCreate(); };
    attach.notify = [](ui::Button&) { plexa::ClearCaseLabelAttach(); };
    remove.notify = [](ui::Button&) { plexa::ClearCaseLabelRemove(); };
}
