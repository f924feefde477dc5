#include "ui/windows/clearcase_setup.h"

#include "ui/windows/layout.h"

ClearCaseSetup::ClearCaseSetup(ui::Window* owner) : ui::Window("ClearCase Setup", 600, 150, owner) {
    ui::Column c(*this);
    c.add(enable);
    c.add(cleartool_alias);
    c.add(config_spec_dir);
}
