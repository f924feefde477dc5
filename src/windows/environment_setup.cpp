#include "ui/windows/environment_setup.h"

#include "command/command_line.h"
#include "ui/windows/layout.h"

EnvironmentSetup::EnvironmentSetup(ui::Window* owner)
    : ui::Window("Environment Setup Window", 640, 330, owner) {
    ui::Column c(*this);
    c.add(setup_file);
    c.add(messageboard_dir);
    c.add(notebook_dir);
    c.add(startup_dir);
    c.add(precmd);
    precmd.notify = [](ui::Text&) { plexa::BaseWindowSetAlias(); };
    for (auto& w : work_dir) c.add(w);
}
