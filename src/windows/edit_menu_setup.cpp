#include "ui/windows/edit_menu_setup.h"

#include "ui/windows/layout.h"

EditMenuSetup::EditMenuSetup(ui::Window* owner) : ui::Window("Edit Menu Setup", 450, 120, owner) {
    ui::Column c(*this);
    c.add(hide);
    c.add(update_directory);
}
